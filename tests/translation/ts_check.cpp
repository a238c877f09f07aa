// Lists every entry of the given .ts files that breaks a translation rule,
// one per line; exits 1 when there is any. Run after quorix_lupdate to see
// which texts still need a translation (see docs/ARCHITECTURE.md).
#include "tsCheck.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int count = 0;
    for (const QString& path : app.arguments().mid(1)) {
        for (const QString& line : tsCheck::problems(path)) {
            out << line << '\n';
            ++count;
        }
    }
    return count == 0 ? 0 : 1;
}
