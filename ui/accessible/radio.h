#pragma once
// A radio button, in the frame drawn around it.

class QAccessibleInterface;
class QRadioButton;

namespace talvero {

QAccessibleInterface* radioAccessible(QRadioButton* radio);

}  // namespace talvero
