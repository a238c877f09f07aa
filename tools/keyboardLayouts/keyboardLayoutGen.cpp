// Writes the key layout file "KeyInfo_<model>.config" and the keyboard picture
// "Keyboard_<model>.png" of every model the manifest gives a layout, from one
// description of the keys (keyboardModels.cpp).
//
// Usage: keyboardLayoutGen <model manifest> <folder for the layout files> <folder for the pictures>

#include "keyCapLabel.h"
#include "keyboardModels.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

using namespace keyboardModels;

namespace {

QString jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out + QLatin1Char('"');
}

// Gap entries write their zero fields as "00", as the layout files always have.
QString keyEntry(const PlacedKey& k)
{
    // Usage 0 marks an empty grid cell.
    const bool gap = k.usage == 0;
    // For a gap, every field passed through num prints "00" whatever its value; PosX and PosY
    // bypass num and always print as numbers.
    auto num = [gap](int v) { return gap ? QStringLiteral("00") : QString::number(v); };
    // The five string arguments are substituted in a single multi-argument arg pass, so a caption
    // that happens to contain percent signs is not scanned again for markers.
    return QStringLiteral("{\"PosX\": %1, \"PosY\": %2, \"Width\": %3, \"Height\": %4, "
                          "\"Dec\": %5, \"qtDec\": %6, \"Character\": %7}")
        .arg(k.posX)
        .arg(k.posY)
        .arg(num(k.width), num(k.height), num(k.usage), num(k.virtualKey), jsonString(k.caption));
}

// Builds the layout file with CRLF line ends and tab indents. Rows Row01 to Row06 come from the
// grid, and Row07 holds the national-layout keys. The "Row0%1" pattern relies on row numbers
// staying single digits.
QByteArray layoutFileText(const Model& m)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    t += QStringLiteral("{") + crlf;
    t += QStringLiteral("\t\"Keyboard\": {") + crlf;
    t += QStringLiteral("\t\t\"KeyboardIntroduction\": %1,").arg(jsonString(m.introduction)) + crlf;
    t += QStringLiteral("\t\t\"sideLightHave\": 0,") + crlf;
    t += QStringLiteral("\t\t\"flag\": \"true\"") + crlf;
    t += QStringLiteral("\t},") + crlf;
    // Puts a comma after every entry except the last, and after every array except the last one.
    auto writeRow = [&](int number, const QVector<PlacedKey>& keys, bool last) {
        t += QStringLiteral("\t\"EveryKeyInfo_Row0%1\": [").arg(number) + crlf;
        for (int i = 0; i < keys.size(); ++i)
            t += QStringLiteral("\t\t") + keyEntry(keys[i]) + (i + 1 < keys.size() ? QStringLiteral(",") : QString()) + crlf;
        t += QStringLiteral("\t]") + (last ? QString() : QStringLiteral(",")) + crlf;
    };
    // The grid is stored row by row, gridColumns entries per row, so row r is the slice starting
    // at r * 22; for example, row 2 is entries 44 to 65.
    for (int r = 0; r < gridRows; ++r)
        writeRow(r + 1, m.grid.mid(r * gridColumns, gridColumns), false);
    writeRow(7, m.otherLayouts, true);
    t += QStringLiteral("}") + crlf;
    return t.toUtf8();
}

QRect keyRect(const PlacedKey& k) { return QRect(k.posX, k.posY, k.width, k.height); }

// Draws onto a transparent canvas of pictureWidth by pictureHeight. The body is sized from the
// grid keys only, so the national-layout keys are never drawn.
QImage keyboardPicture(const Model& m)
{
    QImage img(pictureWidth, pictureHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Starts as a null rectangle, and united with a null rectangle returns the other one, so the
    // first real key becomes the starting bounds.
    QRect body;
    for (const PlacedKey& k : m.grid) {
        if (k.usage != 0)
            body = body.united(keyRect(k));
    }
    // Grows the key bounds by 9 pixels on each side and 8 pixels at top and bottom, forming the
    // keyboard body.
    body.adjust(-9, -8, 9, 8);
    QLinearGradient bodyFill(body.topLeft(), body.bottomLeft());
    bodyFill.setColorAt(0, QColor(34, 34, 37));
    bodyFill.setColorAt(1, QColor(22, 22, 24));
    p.setPen(QPen(QColor(72, 72, 76), 1));
    p.setBrush(bodyFill);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the outline stays sharp and
    // inside the body.
    p.drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // the accent strip along the top edge
    p.setPen(QPen(QColor(255, 49, 53, 200), 2));
    // The strip starts and ends 24 pixels in from the body's corners and sits 2 pixels below its
    // top edge.
    p.drawLine(body.left() + 24, body.top() + 2, body.right() - 24, body.top() + 2);

    for (const PlacedKey& k : m.grid) {
        if (k.usage == 0)
            continue;
        const QRectF cap = keyCapLabel::outline(keyRect(k));
        QLinearGradient capFill(cap.topLeft(), cap.bottomLeft());
        capFill.setColorAt(0, QColor(62, 62, 66));
        capFill.setColorAt(1, QColor(44, 44, 48));
        p.setPen(QPen(QColor(14, 14, 16), 1));
        p.setBrush(capFill);
        p.drawRoundedRect(cap, 4, 4);
        p.setPen(QColor(175, 175, 175));
        const QRectF room = keyCapLabel::room(keyRect(k));
        // fontFor first tries narrower faces and then smaller sizes, so even long labels such as
        // Backspace are drawn whole.
        p.setFont(keyCapLabel::fontFor(k.label, room));
        p.drawText(room, keyCapLabel::textFlags, k.label);
    }
    return img;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    // commit() would rename a file cut short by its own failed last flush
    // into place, so the flush is checked first.
    QSaveFile f(path);
    // Short-circuit order: a failed open skips the write, and a short write skips the flush.
    bool ok = f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
    if (!ok)
        f.cancelWriting();
    else
        ok = f.commit();
    // A single message covers both the open, write and flush failures and a failed commit.
    if (!ok)
        std::fprintf(stderr, "keyboardLayoutGen: cannot write %s\n", qPrintable(path));
    return ok;
}

}  // namespace

// Exits with 2 on wrong usage and with 1 on any other failure. It stops at the first model that
// fails, so files already written for earlier models stay in place.
int main(int argc, char** argv)
{
    // Pictures need fonts, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before the argument check because the picture's text needs the GUI font machinery,
    // even though the offscreen platform never opens a display.
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: keyboardLayoutGen <model manifest> <layout folder> <picture folder>\n");
        return 2;
    }
    const modelManifest::Manifest manifest = modelManifest::read(QString::fromLocal8Bit(argv[1]));
    // Every manifest error is printed before exiting, not just the first one.
    if (!manifest.errors.isEmpty()) {
        for (const QString& error : manifest.errors)
            std::fprintf(stderr, "keyboardLayoutGen: %s\n", qPrintable(error));
        return 1;
    }
    const QString layoutDir = QString::fromLocal8Bit(argv[2]);
    const QString pictureDir = QString::fromLocal8Bit(argv[3]);
    if (!QDir().mkpath(layoutDir) || !QDir().mkpath(pictureDir)) {
        std::fprintf(stderr, "keyboardLayoutGen: cannot create the output folders\n");
        return 1;
    }
    // Models follow manifest order; entries without a layout are dropped inside shippedModels.
    for (const Model& m : shippedModels(manifest)) {
        if (!writeFile(layoutDir + QStringLiteral("/KeyInfo_") + m.name + QStringLiteral(".config"),
                       layoutFileText(m)))
            return 1;
        const QString picture = pictureDir + QStringLiteral("/Keyboard_") + m.name + QStringLiteral(".png");
        // The picture is saved directly with QImage::save rather than through writeFile's
        // save-and-commit path.
        if (!keyboardPicture(m).save(picture, "PNG")) {
            std::fprintf(stderr, "keyboardLayoutGen: cannot write %s\n", qPrintable(picture));
            return 1;
        }
    }
    return 0;
}
