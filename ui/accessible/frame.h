#pragma once
// A captioned frame, which holds the radio buttons drawn inside it.

class QAccessibleInterface;
class QGroupBox;
class QWidget;

namespace talvero {

QAccessibleInterface* frameAccessible(QGroupBox* frame);

// The frame among the radio button's siblings whose rectangle holds it.
QGroupBox* drawnAround(const QWidget* radio);

}  // namespace talvero
