// Qt before 6.8: no object attributes to tell the value by.
#include "accessible/selectorvalue.h"

namespace talvero {

struct SelectorValue::Attributes {};

SelectorValue::SelectorValue(const QComboBox* /*box*/) {}

SelectorValue::~SelectorValue() = default;

void* SelectorValue::interfaceCast(QAccessible::InterfaceType /*t*/) const { return nullptr; }

}  // namespace talvero
