#pragma once
// An editable selector's text told to assistive technology as its value
// once more, as an object attribute: newer Orca (48, Debian 13) reads a
// combo box's value from its "valuetext" attribute, else from an entry
// among its children, else from its name. Qt calls the selector's text
// part an editable text, not an entry, so without the attribute Orca would
// read the selector's name ("Microstepping") where its value ("8x")
// belongs. Qt passes object attributes on from 6.8; the build picks the
// source for the Qt it builds with (ui/CMakeLists.txt): with an older Qt,
// whose Orca reads the text itself, this tells nothing.

#include <memory>

#include <QAccessible>

class QComboBox;

namespace talvero {

class SelectorValue {
public:
    explicit SelectorValue(const QComboBox* box);
    ~SelectorValue();
    SelectorValue(const SelectorValue&) = delete;
    SelectorValue& operator=(const SelectorValue&) = delete;

    // The interface of type t through which the selector's text is told
    // as its value, or nullptr (another type, or none on this Qt). For the
    // selector's QAccessibleInterface::interface_cast.
    [[nodiscard]] void* interfaceCast(QAccessible::InterfaceType t) const;

private:
    struct Attributes;
    std::unique_ptr<Attributes> attributes_;
};

}  // namespace talvero
