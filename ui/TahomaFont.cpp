#include "TahomaFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QtEndian>

namespace ui {

namespace {

const char* const kWineTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Wine's Tahoma makes a line of 11-pixel text only 11 pixels high: its bitmap strikes carry
// their own line metrics, and its OS/2 table asks for the typographic ones. Windows lays Tahoma
// out with its ascent and descent, 13 pixels. Hiding the strikes (the outlines stay) and clearing
// the request give the Windows line height.
void UseWindowsLineMetrics(QByteArray& font) {
    constexpr qsizetype kTableDirectory = 12;
    constexpr qsizetype kTableRecordSize = 16;
    constexpr qsizetype kFsSelection = 62;
    constexpr quint16 kUseTypoMetrics = 1u << 7;
    if (font.size() < kTableDirectory) {
        return;
    }
    auto* bytes = reinterpret_cast<uchar*>(font.data());
    const quint16 tableCount = qFromBigEndian<quint16>(bytes + 4);
    for (quint16 i = 0; i < tableCount; ++i) {
        const qsizetype record = kTableDirectory + i * kTableRecordSize;
        if (record + kTableRecordSize > font.size()) {
            return;
        }
        const QByteArray tag = font.mid(record, 4);
        if (tag == "EBLC" || tag == "EBDT") {
            bytes[record] = 'x';
            continue;
        }
        if (tag != "OS/2") {
            continue;
        }
        const qsizetype table = qFromBigEndian<quint32>(bytes + record + 8);
        if (table < 0 || table + kFsSelection + 2 > font.size()) {
            return;
        }
        uchar* fsSelection = bytes + table + kFsSelection;
        qToBigEndian<quint16>(qFromBigEndian<quint16>(fsSelection) & ~kUseTypoMetrics, fsSelection);
    }
}

void LoadWineTahoma() {
    for (const char* path : kWineTahomaFiles) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QByteArray font = file.readAll();
        UseWindowsLineMetrics(font);
        QFontDatabase::addApplicationFontFromData(font);
    }
}

}  // namespace

QFont TahomaFont(int pixelSize, bool bold) {
    static const bool tahomaLoaded = [] {
        if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
            LoadWineTahoma();
        }
        return true;
    }();
    Q_UNUSED(tahomaLoaded);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace ui
