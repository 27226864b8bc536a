// Qt 6.8 and later: the value as the "valuetext" object attribute.
#include "accessible/selectorvalue.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QVariant>

namespace talvero {

// The selector outlives it: its accessible description owns it, and Qt
// drops that description when the selector goes.
struct SelectorValue::Attributes : QAccessibleAttributesInterface {
    explicit Attributes(const QComboBox* selector) : box(selector) {}

    [[nodiscard]] QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Custom};
    }
    [[nodiscard]] QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key != QAccessible::Attribute::Custom || !box->lineEdit()) return {};
        return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("valuetext"), box->lineEdit()->text()}});
    }

    const QComboBox* box;
};

SelectorValue::SelectorValue(const QComboBox* box) : attributes_(std::make_unique<Attributes>(box)) {}

SelectorValue::~SelectorValue() = default;

void* SelectorValue::interfaceCast(QAccessible::InterfaceType t) const {
    if (t == QAccessible::AttributesInterface) return static_cast<QAccessibleAttributesInterface*>(attributes_.get());
    return nullptr;
}

}  // namespace talvero
