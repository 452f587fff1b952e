#pragma once

// Thread-safety: main thread.

#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "support/observable.hpp"
#include "ui/amount_formatter.hpp"
#include "ui/binding.hpp"
#include "ui/capsule_frame.hpp"

namespace velora {

class ClearButton;

// The amount field of a slider row: edits the optional size of one step in the user's
// locale. Every accepted keystroke is stored at once; a keystroke that makes the text
// something other than a number is refused; Escape restores the amount the field held when it
// gained focus; Return ends editing. An empty field means the slider's default step, shown
// as the placeholder.
class SliderValueField final : public CapsuleFrame {
    Q_OBJECT
  public:
    static constexpr QSize frameSize{80, 22};

    SliderValueField(double defaultStep, Binding<std::optional<double>> value,
                     QLocale locale = QLocale(), QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* textField() const { return textField_; }
    [[nodiscard]] ClearButton* clearButton() const { return clearButton_; }
    [[nodiscard]] QString placeholderString() const { return textField_->placeholderText(); }
    [[nodiscard]] bool isTextFieldFocused() const { return isTextFieldFocused_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void textChanged(const QString& text);
    void valueChanged();
    void setText(const QString& text);
    void updateClearButton();

    AmountFormatter valueFormatter_;
    Binding<std::optional<double>> value_;
    QLineEdit* textField_;
    ClearButton* clearButton_;
    // The amount held when the field last gained focus; nothing before the first focus.
    std::optional<std::optional<double>> cachedValue_;
    bool isTextFieldFocused_ = false;
    Subscription watch_;
};

}  // namespace velora
