// Lists every entry of the given .ts files that breaks a translation rule,
// one per line; exits 1 when there is any. Run after quorix_lupdate to see
// which texts still need a translation (see docs/ARCHITECTURE.md). Each file
// is also compared with the English.ts beside it, when there is one.
#include "tsCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int count = 0;
    for (const QString& path : app.arguments().mid(1)) {
        const QString reference = QFileInfo(path).dir().filePath(QStringLiteral("English.ts"));
        QStringList lines = tsCheck::problems(path);
        if (QFileInfo::exists(reference))
            lines += tsCheck::wordingProblems(path, reference);
        for (const QString& line : lines) {
            out << line << '\n';
            ++count;
        }
    }
    return count == 0 ? 0 : 1;
}
