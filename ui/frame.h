#pragma once

#include <QGroupBox>

namespace talvero {

// Captioned frame (group box). Never a tab stop and not focused by a
// click; arrow keys on a neighbouring button reach it as a control of its
// parent, and then it keeps the focus itself instead of handing it to a child.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talvero
