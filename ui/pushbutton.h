#pragma once

#include <QPushButton>

namespace talvero {

// Push button: Enter and Space click it while it has the focus; it is never
// a default button, so Enter elsewhere presses nothing.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talvero
