#pragma once

#include <QRadioButton>

namespace talvero {

// Radio button, exclusive with the other radio buttons of its parent.
// It is a tab stop exactly while it is checked; clicking the checked one
// changes nothing.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

protected:
    // The whole designed rectangle reacts, not only the caption.
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talvero
