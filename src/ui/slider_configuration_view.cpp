#include "ui/slider_configuration_view.hpp"

#include <QComboBox>
#include <QLabel>

#include "storage/configuration_store.hpp"
#include "ui/look.hpp"
#include "ui/shortcut_field.hpp"
#include "ui/slider_value_field.hpp"
#include "ui/view_parts.hpp"

namespace velora {
namespace {

Binding<LRSliderConfiguration> bindingOf(StorageRegistrar<LRSliderConfiguration>& registrar) {
    return Binding<LRSliderConfiguration>::of(registrar.observable());
}

ShortcutField* makeRecorder(StorageRegistrar<LRSliderConfiguration>& registrar,
                            std::optional<Shortcut> LRSliderConfiguration::*member,
                            const SettingsEnvironment& environment, const char* name) {
    auto* field = new ShortcutField(bindingOf(registrar).member(member), environment.recorder);
    field->setObjectName(name);
    return field;
}

SliderValueField* makeAmountField(LRSlider slider,
                                  StorageRegistrar<LRSliderConfiguration>& registrar,
                                  const QLocale& locale) {
    return new SliderValueField(defaultStep(slider),
                                bindingOf(registrar).member(&LRSliderConfiguration::value), locale);
}

QHBoxLayout* makeRow(QWidget* owner) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return row;
}

}  // namespace

bool personalizedChangesAreOn(const Settings& settings) {
    return settings.sliderChangePreferences.shouldEnablePersonalizedChanges;
}

SliderConfigurationView::SliderConfigurationView(LRSlider slider,
                                                 const SettingsEnvironment& environment,
                                                 QWidget* parent)
    : QWidget(parent),
      slider_(slider),
      configuration_(environment.store.registrar(slider)),
      settings_(environment.store.sharedSettings()),
      locale_(environment.locale),
      row_(makeRow(this)),
      decrement_(makeRecorder(configuration_, &LRSliderConfiguration::decrementShortcut,
                              environment, "decrement")),
      increment_(makeRecorder(configuration_, &LRSliderConfiguration::incrementShortcut,
                              environment, "increment")) {
    setObjectName(QStringLiteral("slider:") + QString::fromUtf8(rawValue(slider)));
    row_->addWidget(makeRowTitle(QString::fromUtf8(title(slider))), 0, Qt::AlignVCenter);
    row_->addStretch(1);
    row_->addWidget(decrement_, 0, Qt::AlignVCenter);
    row_->addWidget(increment_, 0, Qt::AlignVCenter);
    settingsWatch_ = settings_.subscribe([this](const Settings&) { updateAmountField(); });
    updateAmountField();
}

void SliderConfigurationView::updateAmountField() {
    const bool shown = personalizedChangesAreOn(settings_.value());
    if (shown && !amountField_) {
        amountField_ = makeAmountField(slider_, configuration_, locale_);
        row_->insertWidget(row_->indexOf(decrement_), amountField_, 0, Qt::AlignVCenter);
    } else if (!shown && amountField_) {
        delete amountField_.data();
    }
}

TemperatureSliderConfigurationView::TemperatureSliderConfigurationView(
    const SettingsEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      temperatureConfiguration_(environment.store.registrar(LRSlider::temperature)),
      incrementalTemperatureConfiguration_(
          environment.store.registrar(LRSlider::incrementalTemperature)),
      settings_(environment.store.sharedSettings()),
      locale_(environment.locale),
      row_(makeRow(this)),
      title_(makeRowTitle(QString())),
      picker_(new QComboBox),
      decrement_(makeRecorder(temperatureConfiguration_, &LRSliderConfiguration::decrementShortcut,
                              environment, "decrement")),
      increment_(makeRecorder(temperatureConfiguration_, &LRSliderConfiguration::incrementShortcut,
                              environment, "increment")) {
    setObjectName("slider:temperature");
    picker_->setObjectName("temperatureType");
    picker_->addItem(tr("RAW"), int(LRSlider::temperature));
    picker_->addItem(tr("NON-RAW"), int(LRSlider::incrementalTemperature));
    picker_->setFont(look::systemFont(12));
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        selectedTemperatureType_ = static_cast<LRSlider>(picker_->itemData(index).toInt());
        update();
    });
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    row_->addWidget(picker_, 0, Qt::AlignVCenter);
    row_->addWidget(decrement_, 0, Qt::AlignVCenter);
    row_->addWidget(increment_, 0, Qt::AlignVCenter);
    settingsWatch_ = settings_.subscribe([this](const Settings&) { update(); });
    update();
}

void TemperatureSliderConfigurationView::update() {
    title_->setText(QString::fromUtf8(title(selectedTemperatureType_)));
    const bool shown = personalizedChangesAreOn(settings_.value());
    picker_->setVisible(shown);
    const std::optional<LRSlider> wanted =
        shown ? std::optional(selectedTemperatureType_) : std::nullopt;
    if (wanted == amountFieldFor_) return;
    delete amountField_.data();
    amountFieldFor_ = wanted;
    if (!wanted) return;
    auto& configuration = *wanted == LRSlider::incrementalTemperature
                              ? incrementalTemperatureConfiguration_
                              : temperatureConfiguration_;
    amountField_ = makeAmountField(*wanted, configuration, locale_);
    row_->insertWidget(row_->indexOf(decrement_), amountField_, 0, Qt::AlignVCenter);
}

}  // namespace velora
