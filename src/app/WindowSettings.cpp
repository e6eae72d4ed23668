/*
 * Maps WindowSettings to and from the main section of the settings store, replacing out-of-range
 * values with defaults on read and passing all keys to one save on write.
 */
#include "app/WindowSettings.h"

#include <QDebug>
#include <limits>

#include "platform/SettingsStore.h"

namespace noctiva::app {

namespace {

const QString kSection = platform::kMainSection;

// Empty, non-numeric or out-of-int-range text, after trimming spaces, gives nullopt.
std::optional<int> OptionalInt(const platform::SettingsStore& store, const QString& key) {
    const QString text = store.GetSetting(kSection, key, QString());
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString BoolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

WindowSettings ReadWindowSettings(const platform::SettingsStore& store) {
    WindowSettings s;
    s.toTray = store.GetBool(kSection, QStringLiteral("ToTray"), false);
    s.top = OptionalInt(store, QStringLiteral("Top"));
    s.left = OptionalInt(store, QStringLiteral("Left"));
    s.zam = store.GetBool(kSection, QStringLiteral("Zam"), true);
    s.ecliptic = store.GetBool(kSection, QStringLiteral("Ecliptic"), false);
    s.customColor = store.GetBool(kSection, QStringLiteral("CustomColor"), false);
    bool ok = false;
    // Parsed as 64-bit first so that values beyond the ColourValue range can be recognised and
    // dropped rather than wrapped.
    const qint64 colour = store.GetSetting(kSection, QStringLiteral("ColorValue"), QString())
                              .trimmed()
                              .toLongLong(&ok);
    // A signed 32-bit value; anything else counts as missing.
    if (ok && colour >= std::numeric_limits<theme::ColourValue>::min() &&
        colour <= std::numeric_limits<theme::ColourValue>::max()) {
        s.colorValue = static_cast<theme::ColourValue>(colour);
    }
    s.color = store.GetInt(kSection, QStringLiteral("Color"), 0);
    // An index outside 0 to 8, say 12, falls back to scheme 0.
    if (s.color < 0 || s.color > 8) {
        s.color = 0;
    }
    s.wineMode = store.GetBool(kSection, QStringLiteral("winemode"), false);
    s.fontSize = store.GetInt(kSection, QStringLiteral("FontSize"), 1);
    // A stored 7 reads as size 1.
    if (s.fontSize < 0 || s.fontSize > 4) {
        s.fontSize = 1;
    }
    // A negative category reads as 0.
    s.category = std::max(0, store.GetInt(kSection, QStringLiteral("Category"), 0));
    return s;
}

bool WriteWindowSettings(platform::SettingsStore& store, const WindowSettings& s) {
    std::vector<std::pair<QString, std::optional<QString>>> values;
    const auto save = [&](const char* key, const QString& value) {
        values.emplace_back(QString::fromLatin1(key), value);
    };
    // Both coordinates or neither, so a half position is never stored.
    if (s.top && s.left) {
        save("Top", QString::number(*s.top));
        save("Left", QString::number(*s.left));
    }
    save("InTray", BoolText(s.inTray));
    save("Category", QString::number(s.category));
    save("Zam", BoolText(s.zam));
    // -1, no scheme item checked, writes no Color key.
    if (s.color >= 0) {
        save("Color", QString::number(s.color));
    }
    save("CustomColor", BoolText(s.customColor));
    // ColorValue is written even when it is the default, so the next read finds a number.
    save("ColorValue", QString::number(s.colorValue));
    save("FontSize", QString::number(s.fontSize));
    save("ToTray", BoolText(s.toTray));
    save("Ecliptic", BoolText(s.ecliptic));
    save("WineMode", BoolText(s.wineMode));
    // One rewrite of the file for all of them.
    if (!store.SaveSettings(kSection, values)) {
        qWarning().noquote() << QStringLiteral("Настройки не сохранены: %1").arg(store.lastError());
        return false;
    }
    return true;
}

}  // namespace noctiva::app
