#pragma once
// The window's controls drawn as it was designed, where Qt's styles differ.

class QStyle;

namespace talvero {

// The line height the layout was designed for: Tahoma 8 pt at 96 px/in.
inline constexpr int kDesignedLineHeight = 13;

// A length of the designed layout for a font of lineHeight instead.
[[nodiscard]] int scaledToLineHeight(int designed, int lineHeight);

// The one style the window's frames, buttons, fields and selectors draw through,
// on top of the application's style:
//  - a frame's line runs through the middle of its caption, which
//    interrupts it a little way in from the left, so the controls placed
//    below the caption lie clear inside the frame;
//  - a button's caption may run up to its bevel, as Windows draws it:
//    styles with wider inner margins would clip "ShapeOko X/Y" in its
//    designed 75 px;
//  - a selector's drop-down button is slim, so that every entry stays
//    readable at the designed width (41 px for "32x"); a larger font
//    widens it in step with the layout;
//  - in a dark or a black high-contrast palette every frame line and every
//    outline of a field, result box, radio button, selector and button
//    stands out by at least 3:1 from the window, the field and the button
//    around it (the styles darken the window colour for them, and darker
//    black is black); a light palette is drawn as designed;
//  - a palette that is not light is drawn through Fusion, which follows the
//    palette: a style painting a desktop theme's pictures (Windows' visual
//    styles) would draw the theme's white fields and buttons under the
//    palette's white text.
// Owned by the application: selectors take it when they are made, before
// and apart from any window, and it serves every window there is.
[[nodiscard]] QStyle* designedStyle();

}  // namespace talvero
