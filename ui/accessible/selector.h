#pragma once
// An editable selector: named, with its text as its value.

class QAccessibleInterface;
class QComboBox;

namespace talvero {

QAccessibleInterface* selectorAccessible(QComboBox* box);

}  // namespace talvero
