#include "fontfile.h"

#include <cmath>
#include <cstddef>

#include <QByteArrayView>
#include <QtEndian>

namespace talvero {

namespace {

// Where the fields lie in an OpenType file, in bytes from the start of
// their structure; all numbers are big-endian.
// The table directory: the table count, then one record per table.
constexpr std::size_t kTableCount = 4;  // uint16
constexpr std::size_t kTableRecords = 12;
constexpr std::size_t kTableRecordSize = 16;
constexpr std::size_t kRecordTag = 0;     // 4 bytes
constexpr std::size_t kRecordOffset = 8;  // uint32, of the table from the file's start
// head: the font's design units per em.
constexpr std::size_t kHeadUnitsPerEm = 18;  // uint16
// OS/2: the selection flags, and the line metrics Windows uses.
constexpr std::size_t kOs2FsSelection = 62;  // uint16
constexpr std::size_t kOs2WinAscent = 74;    // uint16
constexpr std::size_t kOs2WinDescent = 76;   // uint16
// EBLC: the strike count, then one record per strike (bitmap size).
constexpr std::size_t kEblcStrikeCount = 4;  // uint32
constexpr std::size_t kEblcStrikes = 8;
constexpr std::size_t kStrikeSize = 48;
constexpr std::size_t kStrikeAscender = 16;   // int8, of the horizontal line metrics
constexpr std::size_t kStrikeDescender = 17;  // int8, negative below the baseline
constexpr std::size_t kStrikePpemY = 45;      // uint8, the strike's size in pixels

// fsSelection bit 7, USE_TYPO_METRICS, makes DirectWrite take its lines
// from the typographic ascent (at 8 pt 8 + 2 px): cleared, every engine
// takes Windows' winAscent and winDescent.
constexpr unsigned kUseTypoMetrics = 1U << 7;

}  // namespace

QByteArray withWindowsLineMetrics(QByteArray font) {
    const auto size = static_cast<std::size_t>(font.size());
    auto* data = reinterpret_cast<uchar*>(font.data());
    const auto u16 = [&](std::size_t at) { return at + 2 <= size ? qFromBigEndian<quint16>(data + at) : 0U; };
    const auto u32 = [&](std::size_t at) { return at + 4 <= size ? qFromBigEndian<quint32>(data + at) : 0U; };
    std::size_t os2 = 0, head = 0, eblc = 0;
    const unsigned tables = u16(kTableCount);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t record = kTableRecords + kTableRecordSize * std::size_t{i};
        if (record + kTableRecordSize > size) return font;
        const QByteArrayView tag(font.constData() + record + kRecordTag, 4);
        const std::size_t offset = u32(record + kRecordOffset);
        if (tag == "OS/2") os2 = offset;
        if (tag == "head") head = offset;
        if (tag == "EBLC") eblc = offset;
    }
    const unsigned unitsPerEm = head ? u16(head + kHeadUnitsPerEm) : 0;
    if (!os2 || !unitsPerEm || !eblc) return font;
    const unsigned winAscent = u16(os2 + kOs2WinAscent), winDescent = u16(os2 + kOs2WinDescent);
    if (const unsigned selection = u16(os2 + kOs2FsSelection); selection & kUseTypoMetrics) {
        qToBigEndian(static_cast<quint16>(selection & ~kUseTypoMetrics), data + os2 + kOs2FsSelection);
    }
    const std::size_t strikes = u32(eblc + kEblcStrikeCount);
    for (std::size_t i = 0; i < strikes; ++i) {
        const std::size_t strike = eblc + kEblcStrikes + kStrikeSize * i;
        if (strike + kStrikeSize > size) break;
        const unsigned ppem = data[strike + kStrikePpemY];
        const long ascent = std::lround(double(winAscent) * ppem / unitsPerEm);
        const long descent = std::lround(double(winDescent) * ppem / unitsPerEm);
        if (ascent > 127 || descent > 128) continue;  // beyond a signed byte
        data[strike + kStrikeAscender] = static_cast<uchar>(static_cast<qint8>(ascent));
        data[strike + kStrikeDescender] = static_cast<uchar>(static_cast<qint8>(-descent));
    }
    return font;
}

}  // namespace talvero
