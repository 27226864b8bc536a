#include "field.h"

#include <algorithm>

#include <QValidator>

namespace talvero {

namespace {

// The field never holds a line break, so the first one after an edit
// belongs to what was just inserted, which ends at the cursor: the rest of
// the insertion goes.
class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const auto isBreak = [](QChar c) {
            return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        };
        const auto* const found = std::find_if(input.cbegin(), input.cend(), isBreak);
        if (found == input.cend()) return Acceptable;
        const auto lineBreak = static_cast<int>(found - input.cbegin());
        const int insertionEnd = std::max(pos, lineBreak);
        input.remove(lineBreak, insertionEnd - lineBreak);
        pos = lineBreak;
        // A break after the cursor (only a text set whole can have one)
        // ends the text too.
        const auto* const later = std::find_if(input.cbegin() + lineBreak, input.cend(), isBreak);
        input.truncate(static_cast<int>(later - input.cbegin()));
        return Acceptable;
    }
};

}  // namespace

void keepFirstPastedLine(QLineEdit* edit) { edit->setValidator(new FirstLineValidator(edit)); }

Field::Field(QWidget* parent) : QLineEdit(parent) { keepFirstPastedLine(this); }

}  // namespace talvero
