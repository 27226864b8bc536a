#pragma once
// A selector's drop-down list and its entries.

class QAccessibleInterface;
class QComboBox;
class QListView;

namespace talvero {

// The list view of selector, the selector's child.
QAccessibleInterface* listAccessible(QListView* view, QComboBox* selector);

}  // namespace talvero
