// Draws the icons we author from their vector descriptions (tools/icons/*.icons)
// and writes them with a resource collection file that lists every picture
// under the prefix "/images".
//
// Usage: quorix_icongen --out <folder> <description file>...
//
// A description file holds entries of this shape:
//
//   icon <name> <width>x<height> <kind>
//     <SVG elements drawn on a 24 x 24 canvas>
//   end
//
// <name> is the path under ":/images/" without extension. The size may be a
// list, "16x16,32x32": the entry is then drawn once a size, and <name> holds
// "{size}", replaced by each size ("hicolor/{size}/apps/quorix"), as an icon
// theme files its pictures. Kinds:
//   pair  <name>Def.png with {fg} in the normal tone and <name>Sel.png with
//         {fg} in the accent, so every selectable icon has its twin
//   png   <name>.png
//   ico   <name>.ico
// Colour words: {fg}, {normal}, {accent}, {bg}, {panel}, {white}. Lines that
// start with '#' outside an entry are comments.

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// The dark theme's tones.
const char* const kNormal = "rgb(175,175,175)";
const char* const kAccent = "rgb(255,49,53)";
const char* const kBg = "rgb(30,30,30)";
const char* const kPanel = "rgb(45,45,45)";
const char* const kWhite = "rgb(255,255,255)";

struct IconEntry {
    QString name;
    QSize size;
    QString kind;
    QString body;
    QString origin;  // file:line, for diagnostics
};

QString withColours(QString body, const QString& fg)
{
    body.replace(QLatin1String("{fg}"), fg);
    body.replace(QLatin1String("{normal}"), QLatin1String(kNormal));
    body.replace(QLatin1String("{accent}"), QLatin1String(kAccent));
    body.replace(QLatin1String("{bg}"), QLatin1String(kBg));
    body.replace(QLatin1String("{panel}"), QLatin1String(kPanel));
    body.replace(QLatin1String("{white}"), QLatin1String(kWhite));
    return body;
}

bool render(const IconEntry& e, const QString& fg, QImage* out)
{
    const QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"%1\" height=\"%2\">%3</svg>")
        .arg(e.size.width()).arg(e.size.height()).arg(withColours(e.body, fg));
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: icon %s: the SVG elements do not parse\n",
                     qPrintable(e.origin), qPrintable(e.name));
        return false;
    }
    QImage image(e.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    *out = image;
    return true;
}

// Writes data whole or not at all: commit() would rename a file cut short by
// its own failed last flush into place, so the flush is checked first.
bool writeWhole(QSaveFile& file, const QByteArray& data)
{
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeImage(const QImage& image, const QString& path, const char* format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot encode %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    // Unchanged pictures keep their time stamps, so nothing downstream rebuilds.
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == data)
        return true;
    QSaveFile file(path);
    if (!writeWhole(file, data)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool parseFile(const QString& path, std::vector<IconEntry>* entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    std::vector<IconEntry> pending;  // the entry being read, once a size
    bool inEntry = false;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        const QString trimmed = line.trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
        if (!inEntry) {
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            const QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString kind = words.value(3);
            std::vector<QSize> sizes;
            bool sizesOk = true;
            for (const QString& size : words.value(2).split(QLatin1Char(','))) {
                const QStringList dims = size.split(QLatin1Char('x'));
                bool okW = false, okH = false;
                const int w = dims.value(0).toInt(&okW);
                const int h = dims.value(1).toInt(&okH);
                sizesOk = sizesOk && dims.size() == 2 && okW && okH && w > 0 && h > 0 && w <= 1024 && h <= 1024;
                sizes.emplace_back(w, h);
            }
            // Several sizes need {size} in the name, or they would all write one file.
            const bool named = sizes.size() == 1 || words.value(1).contains(QLatin1String("{size}"));
            if (words.size() != 4 || words.at(0) != QLatin1String("icon") || !sizesOk || !named
                || (kind != QLatin1String("pair") && kind != QLatin1String("png") && kind != QLatin1String("ico"))) {
                std::fprintf(stderr, "%s: expected 'icon <name> <w>x<h>[,<w>x<h>...] pair|png|ico'"
                                     " ({size} in the name of several sizes)\n", qPrintable(where));
                return false;
            }
            pending.clear();
            for (const QSize& size : sizes) {
                QString name = words.at(1);
                name.replace(QLatin1String("{size}"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
                pending.push_back(IconEntry{name, size, kind, QString(), where});
            }
            inEntry = true;
        } else if (trimmed == QLatin1String("end")) {
            entries->insert(entries->end(), pending.begin(), pending.end());
            inEntry = false;
        } else {
            for (IconEntry& e : pending)
                e.body += line + QLatin1Char('\n');
        }
    }
    if (inEntry) {
        std::fprintf(stderr, "%s: icon %s has no 'end'\n", qPrintable(pending.front().origin),
                     qPrintable(pending.front().name));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.at(0) != QLatin1String("--out")) {
        std::fprintf(stderr, "usage: quorix_icongen --out <folder> <description file>...\n");
        return 2;
    }
    const QString outDir = args.at(1);
    std::vector<IconEntry> entries;
    for (const QString& path : args.mid(2)) {
        if (!parseFile(path, &entries))
            return 1;
    }

    std::map<QString, QString> files;  // resource name -> where it was described
    bool ok = true;
    auto add = [&](const QString& file, const IconEntry& e) {
        auto it = files.find(file);
        if (it != files.end()) {
            std::fprintf(stderr, "%s: %s is also drawn at %s\n", qPrintable(e.origin),
                         qPrintable(file), qPrintable(it->second));
            ok = false;
            return false;
        }
        files[file] = e.origin;
        return true;
    };

    for (const IconEntry& e : entries) {
        QImage image;
        if (e.kind == QLatin1String("pair")) {
            const QString def = e.name + QLatin1String("Def.png");
            const QString sel = e.name + QLatin1String("Sel.png");
            if (!add(def, e) || !add(sel, e))
                continue;
            ok = render(e, QLatin1String(kNormal), &image) && writeImage(image, outDir + QLatin1Char('/') + def, "png") && ok;
            ok = render(e, QLatin1String(kAccent), &image) && writeImage(image, outDir + QLatin1Char('/') + sel, "png") && ok;
        } else {
            const bool ico = e.kind == QLatin1String("ico");
            const QString file = e.name + (ico ? QLatin1String(".ico") : QLatin1String(".png"));
            if (!add(file, e))
                continue;
            ok = render(e, QLatin1String(kNormal), &image)
                 && writeImage(image, outDir + QLatin1Char('/') + file, ico ? "ico" : "png") && ok;
        }
    }
    if (!ok)
        return 1;

    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/images\">\n";
    for (const auto& f : files)
        qrc += "  <file>" + f.first.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    QSaveFile out(outDir + QLatin1String("/icons.qrc"));
    if (!writeWhole(out, qrc)) {
        std::fprintf(stderr, "cannot write %s/icons.qrc\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}
