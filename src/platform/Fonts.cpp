/*
 * Chooses the interface font family and a family able to draw the zodiac signs, each looked up
 * once and kept in a function-local static. It also maps the program's sign codes 94 to 105 onto
 * the characters U+2648 to U+2653 and back.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QRawFont>

#include <array>

namespace noctiva::platform {

namespace {

constexpr char16_t kAries = 0x2648;
constexpr char16_t kPisces = 0x2653;

bool drawsZodiac(const QString& family) {
    // QRawFont resolves the font actually matched for the family; if none loads, the family is
    // rejected.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid()) {
        return false;
    }
    // All twelve signs must be present; a family missing any one of them is skipped.
    for (char16_t c = kAries; c <= kPisces; ++c) {
        if (!raw.supportsCharacter(QChar(c))) {
            return false;
        }
    }
    return true;
}

QString findGlyphFamily() {
    static constexpr std::array kPreferred = {"DejaVu Sans", "Noto Sans Symbols",
                                              "Noto Sans Symbols2", "Symbola", "FreeSerif"};
    // Named families are tried first, and only when installed. After them, every installed family
    // is tried in the database's order.
    for (const char* name : kPreferred) {
        const QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family) && drawsZodiac(family)) {
            return family;
        }
    }
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (drawsZodiac(family)) {
            return family;
        }
    }
    // None draws them all: leave it to the font fallback.
    return UiFontFamily();
}

}  // namespace

QString UiFontFamily() {
    // Looked up once: every label of the window asks for it, and a look-up in
    // the font database costs more than the rest of a calendar cell's update.
    static const QString family = [] {
        static constexpr std::array kCandidates = {"Tahoma", "DejaVu Sans", "Liberation Sans",
                                                   "Noto Sans"};
        for (const char* name : kCandidates) {
            const QString candidate = QString::fromLatin1(name);
            if (QFontDatabase::hasFamily(candidate)) {
                return candidate;
            }
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont UiFont(double pointSize, bool bold) {
    QFont font(UiFontFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QString GlyphFamily() {
    // The static runs the scan at most once per process, and C++ makes its first initialisation
    // thread-safe.
    static const QString family = findGlyphFamily();
    return family;
}

QString ZodiacGlyph(int code) {
    if (code < kFirstZodiacCode || code > kLastZodiacCode) {
        return {};
    }
    // For example, code 96 gives U+2648 + 2 = U+264A.
    return QString(QChar(static_cast<char16_t>(kAries + (code - kFirstZodiacCode))));
}

int ZodiacCodeOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < kAries || u > kPisces) {
        return 0;
    }
    // The reverse of ZodiacGlyph: U+2653 gives 94 + 11 = 105.
    return kFirstZodiacCode + (u - kAries);
}

}  // namespace noctiva::platform
