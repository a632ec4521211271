// The log's decoding gives what Qt's own UTF-8 decoder gives, whatever the bytes.

#include <QStringDecoder>
#include <QTest>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "Utf8Text.h"

namespace {

// Stateless decodes each call on its own, carrying nothing over from an earlier call;
// ConvertInitialBom keeps a leading byte order mark in the text as U+FEFF instead of dropping it.
QString DecodedByQt(const std::string& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// One UTF-16 unit per byte is enough room, since a four-byte sequence gives two units and shorter
// sequences give one; DecodeUtf8 returns the end of what it wrote, and the text is cut there.
QString Decoded(const std::string& utf8) {
    QString text(static_cast<qsizetype>(utf8.size()), Qt::Uninitialized);
    const QChar* const end = ui::DecodeUtf8(utf8, text.data());
    text.truncate(end - text.constData());
    return text;
}

}  // namespace

class Utf8TextTest : public QObject {
    Q_OBJECT

  private slots:
    void decodesAsQtDoes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("a log line")
            << QByteArray("У нас остался 1 предмет заточенный на +4")
            << QStringView(u"У нас остался 1 предмет заточенный на +4").toString();
        QTest::newRow("the edges of two bytes")
            << QByteArray("\xC2\x80\xDF\xBF") << QStringView(u"\u0080\u07FF").toString();
        QTest::newRow("three and four bytes after Cyrillic")
            << QByteArray("ж\xE2\x82\xAC\xF0\x9F\x98\x80ж") << QStringView(u"ж€😀ж").toString();
        QTest::newRow("a byte order mark, first and later")
            << QByteArray("\xEF\xBB\xBFж\xEF\xBB\xBF") << QStringView(u"\uFEFFж\uFEFF").toString();
        // For invalid input the expected text comes from Qt's decoder itself, so the row demands
        // whatever replacement Qt produces.
        QTest::newRow("overlong two bytes")
            << QByteArray("a\xC0\xAF\xC1\xBF") << DecodedByQt("a\xC0\xAF\xC1\xBF");
        QTest::newRow("a lead cut off by the end") << QByteArray("ж\xD0") << DecodedByQt("ж\xD0");
        QTest::newRow("a lead before ASCII") << QByteArray("\xD0z") << DecodedByQt("\xD0z");
        QTest::newRow("a lone continuation") << QByteArray("ж\x80ж") << DecodedByQt("ж\x80ж");
        // The length is given, so the NUL stays in the bytes and the text instead of ending them.
        QTest::newRow("a NUL and DEL")
            << QByteArray("a\0\x7F", 3) << QStringView(u"a\0\u007F", 3).toString();
    }

    void decodesAsQtDoes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::string utf8(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The row's text is checked against Qt's decoder as well, so a row that misstates Qt's
        // result fails here rather than passing wrongly.
        QCOMPARE(DecodedByQt(utf8), text);
        QCOMPARE(Decoded(utf8), text);
    }

    // Short strings of the bytes where decoding changes course, valid or not, in every order.
    void decodesAnyBytesAsQtDoes() {
        const std::array<unsigned char, 22> bytes{0x00, 'a',  0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0,
                                                  0xC1, 0xC2, 0xD0, 0xDF, 0xE0, 0xE2, 0xED, 0xEF,
                                                  0xBB, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF};
        // A fixed seed makes every run try the same 20000 strings of 0 to 12 bytes.
        std::mt19937 random(17);
        std::uniform_int_distribution<std::size_t> length(0, 12);
        std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
        for (int round = 0; round < 20000; ++round) {
            std::string utf8(length(random), '\0');
            for (char& byte : utf8) {
                byte = static_cast<char>(bytes[pick(random)]);
            }
            const QString expected = DecodedByQt(utf8);
            if (Decoded(utf8) != expected) {
                // The failure shows the string's bytes in hex, so the failing case can be put back
                // as a fixed row.
                QFAIL(qPrintable(
                    QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())).toHex(' ')));
            }
        }
    }
};

QTEST_GUILESS_MAIN(Utf8TextTest)
#include "Utf8TextTest.moc"
