#include "controls/window_palette.h"

#include "controls/reading_theme.h"

namespace qb {
namespace {

// How much of the highlight a selection without focus keeps, over the view's base.
constexpr double kUnfocusedSelection = 0.4;

QColor mixed(const QColor& a, const QColor& b, double shareOfA) {
    auto channel = [shareOfA](int x, int y) {
        return static_cast<int>(x * shareOfA + y * (1 - shareOfA) + 0.5);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// Text roles and the role each is drawn on.
struct TextOn {
    QPalette::ColorRole text, background;
};
constexpr TextOn kTexts[] = {
    {QPalette::WindowText, QPalette::Window},    {QPalette::Text, QPalette::Base},
    {QPalette::ButtonText, QPalette::Button},    {QPalette::ToolTipText, QPalette::ToolTipBase},
    {QPalette::PlaceholderText, QPalette::Base}, {QPalette::Link, QPalette::Base},
    {QPalette::LinkVisited, QPalette::Base},     {QPalette::BrightText, QPalette::Button},
};

QPalette darkCounterpart(const QPalette& light) {
    QPalette dark = light;
    auto set = [&dark](QPalette::ColorRole role, const QColor& c) { dark.setColor(role, c); };
    for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                     QPalette::Button, QPalette::ToolTipBase, QPalette::Highlight})
        set(back, darkBackgroundColor(light.color(back)));
    for (const TextOn& t : kTexts)
        set(t.text, readableOn(darkReadingColor(light.color(t.text)), dark.color(t.background)));
    // Text on the highlight is drawn on a mid tone: it keeps its own lightness when that
    // reads.
    set(QPalette::HighlightedText,
        readableOn(light.color(QPalette::HighlightedText), dark.color(QPalette::Highlight)));
    // Turning lightness over would turn the bevels inside out: each takes the dark
    // counterpart of its opposite, so that Light stays lighter than Dark.
    set(QPalette::Light, darkReadingColor(light.color(QPalette::Dark)));
    set(QPalette::Midlight, darkReadingColor(light.color(QPalette::Mid)));
    set(QPalette::Mid, darkReadingColor(light.color(QPalette::Midlight)));
    set(QPalette::Dark, darkReadingColor(light.color(QPalette::Light)));
    set(QPalette::Shadow, Qt::black);
    return dark;
}

void quietUnfocusedSelection(QPalette& p) {
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               mixed(p.color(QPalette::Active, QPalette::Highlight),
                     p.color(QPalette::Active, QPalette::Base), kUnfocusedSelection));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::Text));
}

}  // namespace

namespace {
bool& wholeWindow() {
    static bool whole = true;
    return whole;
}
}  // namespace

bool wholeWindowDark() {
    return wholeWindow();
}
void setWholeWindowDark(bool whole) {
    wholeWindow() = whole;
}

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QPalette windowPalette(const ControlColorScheme& scheme, const QColor& theme, bool dark) {
    QPalette light = paletteOf(scheme, theme);
    // Roles the scheme has none for take Qt's defaults, never what the application
    // palette shows now (which may be the dark one).
    light.setColor(QPalette::Link, Qt::blue);
    light.setColor(QPalette::LinkVisited, Qt::magenta);
    light.setColor(QPalette::BrightText, Qt::white);
    // Tooltips, notices and hints are pale yellow, so that they read as something said.
    light.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xF4, 0xC0));
    light.setColor(QPalette::ToolTipText, Qt::black);
    QPalette shown = dark && !isDarkPalette(light) ? darkCounterpart(light) : light;
    quietUnfocusedSelection(shown);
    return shown;
}

}  // namespace qb
