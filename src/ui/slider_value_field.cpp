#include "ui/slider_value_field.hpp"

#include <QKeyEvent>
#include <QTimer>

#include "ui/clear_button.hpp"
#include "ui/end_editing.hpp"
#include "ui/look.hpp"

namespace velora {

SliderValueField::SliderValueField(double defaultStep, Binding<std::optional<double>> value,
                                   QLocale locale, QWidget* parent)
    : CapsuleFrame(frameSize, parent),
      valueFormatter_(std::move(locale)),
      value_(std::move(value)),
      textField_(new QLineEdit),
      clearButton_(nullptr) {
    setObjectName("amountField");
    textField_->setObjectName("amountText");
    textField_->setFrame(false);
    textField_->setAlignment(Qt::AlignCenter);
    textField_->setTextMargins(0, 0, 0, 0);
    textField_->setContentsMargins(11, 0, 11, 0);
    textField_->setFont(look::systemFont(12));
    QPalette palette = textField_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    textField_->setPalette(palette);
    textField_->setAttribute(Qt::WA_MacShowFocusRect, false);
    textField_->setPlaceholderText(valueFormatter_.format(defaultStep));
    textField_->setText(valueFormatter_.format(value_.get()));
    textField_->installEventFilter(this);
    setContent(textField_);

    clearButton_ = addClearButton();
    connect(clearButton_, &QAbstractButton::clicked, this, [this] { setText(QString()); });
    connect(textField_, &QLineEdit::textChanged, this, &SliderValueField::textChanged);
    connect(textField_, &QLineEdit::returnPressed, this, [this] { endEditingSoon(this); });
    watch_ = value_.watch([this] { valueChanged(); });
    updateClearButton();
}

void SliderValueField::setText(const QString& text) {
    if (textField_->text() != text) textField_->setText(text);
}

void SliderValueField::textChanged(const QString& text) {
    const QString& decimal = valueFormatter_.decimalSeparator();
    if (text.startsWith(decimal)) {
        setText(QStringLiteral("0") + text);  // ".5" is "0.5"; this runs again for it
        return;
    }
    if (const auto number = valueFormatter_.parse(text)) {
        value_.set(*number);
    } else if (text.trimmed().isEmpty()) {
        value_.set(std::nullopt);
    } else {
        setText(valueFormatter_.format(value_.get()));  // the keystroke is refused
    }
    updateClearButton();
}

void SliderValueField::valueChanged() {
    // The text only shows the new amount here: reading it back would round an amount set
    // elsewhere (0.125 from an imported file shows as 0.13 but stays 0.125).
    const QSignalBlocker showOnly(textField_);
    const auto value = value_.get();
    const auto typed = valueFormatter_.parse(textField_->text());
    if (typed) {
        if (!value)
            setText(QString());
        else if (*value != *typed)  // equal: keep the text as typed ("1.50" stays)
            setText(valueFormatter_.format(*value));
    } else if (value) {
        setText(valueFormatter_.format(*value));
    }
    updateClearButton();
}

void SliderValueField::updateClearButton() {
    clearButton_->setVisible(value_.get().has_value());
}

bool SliderValueField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != textField_) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            isTextFieldFocused_ = true;
            cachedValue_ = value_.get();
            break;
        case QEvent::FocusOut:
            isTextFieldFocused_ = false;
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && textField_->hasFocus()) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();  // Escape is ours while editing
                    return true;
                }
                setText(valueFormatter_.format(cachedValue_.value_or(value_.get())));
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace velora
