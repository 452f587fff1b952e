#include "ui/amount_formatter.hpp"

#include <cmath>

namespace velora {

AmountFormatter::AmountFormatter(QLocale locale)
    : locale_(std::move(locale)),
      decimal_(locale_.decimalPoint()),
      group_(locale_.groupSeparator()) {}

QString AmountFormatter::format(double value) const {
    if (!std::isfinite(value)) return {};
    QString text = locale_.toString(value, 'f', 2);
    if (text.contains(decimal_)) {
        while (text.endsWith(locale_.zeroDigit())) text.chop(1);
        if (text.endsWith(decimal_)) text.chop(decimal_.size());
    }
    // -0.001 rounds to "-0".
    if (text == locale_.negativeSign() + locale_.zeroDigit()) text = locale_.zeroDigit();
    return text;
}

QString AmountFormatter::format(std::optional<double> value) const {
    return value ? format(*value) : QString();
}

std::optional<double> AmountFormatter::parse(const QString& text) const {
    QString plain;
    qsizetype i = 0;
    if (text.startsWith(locale_.negativeSign())) {
        plain += '-';
        i = locale_.negativeSign().size();
    } else if (text.startsWith(locale_.positiveSign())) {
        i = locale_.positiveSign().size();
    }
    bool sawDigit = false, sawDecimal = false, lastWasDigit = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isDigit() && c.digitValue() >= 0) {
            plain += QChar('0' + c.digitValue());
            sawDigit = lastWasDigit = true;
            ++i;
        } else if (!sawDecimal && QStringView(text).sliced(i).startsWith(decimal_)) {
            plain += '.';
            sawDecimal = true;
            lastWasDigit = false;
            i += decimal_.size();
        } else if (!sawDecimal && !group_.isEmpty() && lastWasDigit &&
                   QStringView(text).sliced(i).startsWith(group_) &&
                   i + group_.size() < text.size() && text[i + group_.size()].isDigit()) {
            i += group_.size();  // grouping only between digits of the whole part
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace velora
