/*
 * Builds a dark palette by overwriting colour roles of the palette it is given. The Active and
 * Inactive groups get the same window, base, text, highlight, tooltip and mid colours; the
 * Disabled group gets only its backgrounds and a dimmed grey for its three text roles. Every role
 * not set here keeps the value it has in the given palette.
 */
#pragma once
// A dark desktop for tests and pictures: the Breeze Dark colours as Fusion
// shows them, laid over `base` (the application's palette, or Qt's own).

#include <QColor>
#include <QPalette>

namespace noctiva::testing {

inline QPalette BreezeDarkPalette(QPalette p = QPalette()) {
    const QColor window(0x31, 0x36, 0x3B);
    const QColor base(0x23, 0x26, 0x29);
    const QColor text(0xEF, 0xF0, 0xF1);
    const QColor disabled(0x6E, 0x71, 0x75);
    // Both groups get identical colours, so a window that loses focus keeps the same look.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
        p.setColor(g, QPalette::HighlightedText, QColor(0xFC, 0xFC, 0xFC));
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::Mid, QColor(0x1B, 0x1E, 0x20));
    }
    // Disabled keeps the dark backgrounds, while its text roles turn grey; the other disabled
    // roles stay as the given palette has them.
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

}  // namespace noctiva::testing
