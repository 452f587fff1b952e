#include "app/model_lightroom_window.hpp"

#include <QHeaderView>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "catalogue/enum_cases.hpp"
#include "catalogue/slider.hpp"
#include "ui/slider_layout.hpp"

namespace velora {
namespace {

// The checkboxes the model window holds, by model id.
constexpr std::array<const char*, 4> checkboxIds{
    "checkbox.constrainCrop", "checkbox.profileCorrections", "checkbox.removeChromaticAberration",
    "checkbox.invertSelectedMask"};

std::optional<double> number(const std::optional<AXValue>& value) {
    if (!value) return std::nullopt;
    if (const auto* n = std::get_if<double>(&*value)) return *n;
    return std::nullopt;
}

QString text(const std::optional<AXValue>& value) {
    if (!value) return {};
    if (const auto* s = std::get_if<std::string>(&*value)) return QString::fromStdString(*s);
    return {};
}

QString numberText(double value) {
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

QString keyText(const KeyEventToPost& key) {
    if (key.keyCode == 36) return QObject::tr("the Return key");
    return QObject::tr("key code %1").arg(key.keyCode);
}

QString plural(std::size_t count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// The section a slider stands in on the Sliders tab: its own title, else the title of the
// box's first section. The colour panel's sections are named as Lightroom names the panel.
std::optional<QString> sectionOf(LRSlider slider) {
    for (const auto& box : sliderLayout()) {
        for (const auto& section : box.sections) {
            if (std::ranges::find(section.sliders, slider) == section.sliders.end()) continue;
            const auto& named = section.title ? section : box.sections.front();
            if (!named.title) return std::nullopt;
            const QString title = QString::fromUtf8(named.title->data(), named.title->size());
            const bool colour = slider >= LRSlider::hueRed && slider <= LRSlider::luminanceMagenta;
            return colour ? QStringLiteral("HSL ") + title : title;
        }
    }
    return std::nullopt;
}

}  // namespace

QString ModelLightroomWindow::sliderRowTitle(LRSlider slider) {
    // Where the section does not tell them apart either.
    switch (slider) {
        case LRSlider::temperature:
            return tr("Temperature (RAW)");
        case LRSlider::incrementalTemperature:
            return tr("Temperature (non-RAW)");
        case LRSlider::luminanceNoiseReductionDetail:
            return tr("Noise Reduction: Luminance Detail");
        case LRSlider::colorNoiseReductionDetail:
            return tr("Noise Reduction: Color Detail");
        default:
            break;
    }
    const auto own = title(slider);
    const auto repeats = std::ranges::count_if(
        allCases<LRSlider>(), [own](LRSlider other) { return title(other) == own; });
    const QString text = QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size()));
    if (repeats < 2) return text;
    const auto section = sectionOf(slider);
    return section ? *section + QStringLiteral(": ") + text : text;
}

ModelLightroomWindow::ModelLightroomWindow(SimulatedAccessibility& accessibility,
                                           SimulatedEventTap& eventTap,
                                           SimulatedWorkspace& workspace, LRController& controller,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      accessibility_(accessibility),
      eventTap_(eventTap),
      workspace_(workspace),
      controller_(controller),
      process_(new QLabel),
      lastArrival_(new QLabel),
      counts_(new QLabel),
      controls_(new QTreeWidget) {
    setObjectName("modelLightroom");
    setWindowTitle(tr("Lightroom Classic (model)"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 12, 14, 14);
    stack->setSpacing(8);
    process_->setObjectName("modelProcess");
    lastArrival_->setObjectName("modelLastArrival");
    // One line: a long command URL is elided in its middle, whole in the tooltip.
    lastArrival_->setMinimumWidth(1);
    lastArrival_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = lastArrival_->font();
    bold.setBold(true);
    lastArrival_->setFont(bold);
    counts_->setObjectName("modelCounts");
    setLastArrival(tr("Nothing has reached Lightroom yet."));
    stack->addWidget(process_);
    stack->addWidget(lastArrival_);
    stack->addWidget(counts_);

    controls_->setObjectName("modelControls");
    controls_->setColumnCount(3);
    controls_->setHeaderLabels({tr("Control"), tr("Value"), tr("Limits")});
    controls_->setRootIsDecorated(false);
    controls_->setAlternatingRowColors(true);
    // The titles take what the value and limits columns leave; those fit their names and
    // their widest content.
    controls_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    controls_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    controls_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    controls_->header()->setStretchLastSection(false);
    sliders_ = new QTreeWidgetItem(controls_, {tr("Develop sliders")});
    checkboxes_ = new QTreeWidgetItem(controls_, {tr("Checkboxes")});
    for (auto* group : {sliders_, checkboxes_}) {
        QFont font = group->font(0);
        font.setBold(true);
        group->setFont(0, font);
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
    }
    stack->addWidget(controls_, 1);
    resize(460, 700);

    timer_.setInterval(refreshInterval);
    connect(&timer_, &QTimer::timeout, this, &ModelLightroomWindow::refresh);
    timer_.start();
    refresh();
}

std::optional<std::int32_t> ModelLightroomWindow::modelProcess() const {
    for (const auto pid : controller_.runningProcessIdentifiers().value())
        if (accessibility_.modelName(pid)) return pid;
    return std::nullopt;
}

void ModelLightroomWindow::refresh() {
    const auto pid = modelProcess();
    if (!pid) {
        process_->setText(tr("No Lightroom Classic with a model is running."));
        return;
    }
    const auto version = controller_.lightroomVersion(*pid);
    process_->setText(
        tr("Process %1, Lightroom Classic %2, model %3")
            .arg(*pid)
            .arg(QString::fromStdString(version.value_or("?")),
                 QString::fromStdString(accessibility_.modelName(*pid).value_or(""))));
    refreshControls(*pid);
    refreshArrivals(*pid);
    counts_->setText(tr("Reached Lightroom: %1, %2, %3, %4")
                         .arg(plural(writes_, tr("write"), tr("writes")),
                              plural(presses_, tr("press"), tr("presses")),
                              plural(keys_, tr("key"), tr("keys")),
                              plural(urls_, tr("command URL"), tr("command URLs"))));
}

void ModelLightroomWindow::setLastArrival(const QString& text) {
    lastArrivalText_ = text;
    lastArrival_->setToolTip(text);
    showLastArrival();
}

void ModelLightroomWindow::showLastArrival() {
    const int width = std::max(lastArrival_->contentsRect().width(), 40);
    lastArrival_->setText(
        lastArrival_->fontMetrics().elidedText(lastArrivalText_, Qt::ElideMiddle, width));
}

void ModelLightroomWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showLastArrival();
}

QTreeWidgetItem* ModelLightroomWindow::rowFor(const QString& id, const QString& title,
                                              QTreeWidgetItem* group) {
    auto& row = rows_[id];
    if (row == nullptr) row = new QTreeWidgetItem(group, {title});
    return row;
}

void ModelLightroomWindow::refreshControls(std::int32_t pid) {
    for (const LRSlider slider : allCases<LRSlider>()) {
        const auto id = "slider." + std::string(rawValue(slider));
        const auto element = accessibility_.element(pid, id);
        if (!element) continue;
        const auto value = number(accessibility_.attribute(*element, "AXValue"));
        const auto minimum = number(accessibility_.attribute(*element, "AXMinValue"));
        const auto maximum = number(accessibility_.attribute(*element, "AXMaxValue"));
        auto* row = rowFor(QString::fromStdString(id), sliderRowTitle(slider), sliders_);
        const QString shown = value ? numberText(*value) : tr("—");
        if (row->text(1) != shown && !row->text(1).isEmpty()) controls_->setCurrentItem(row);
        row->setText(1, shown);
        row->setText(2, minimum && maximum ? QStringLiteral("%1 … %2").arg(numberText(*minimum),
                                                                           numberText(*maximum))
                                           : QString());
    }
    for (const char* id : checkboxIds) {
        const auto element = accessibility_.element(pid, id);
        if (!element) continue;
        const auto title = text(accessibility_.attribute(*element, "AXTitle"));
        const auto value = accessibility_.attribute(*element, "AXValue");
        const bool on = value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
        auto* row = rowFor(id, title.isEmpty() ? QString(id) : title, checkboxes_);
        const QString shown = on ? tr("on") : tr("off");
        if (row->text(1) != shown && !row->text(1).isEmpty()) controls_->setCurrentItem(row);
        row->setText(1, shown);
    }
}

void ModelLightroomWindow::refreshArrivals(std::int32_t pid) {
    const auto changes = accessibility_.changes();
    for (auto i = seenChanges_; i < changes.size(); ++i) {
        const auto& change = changes[i];
        if (change.processIdentifier != pid) continue;
        if (change.kind == AXChange::Kind::write) {
            ++writes_;
            const auto row = rows_.find(QString::fromStdString(change.elementId));
            const QString where = row != rows_.end() ? row->second->text(0)
                                                     : QString::fromStdString(change.elementId);
            const auto written = number(change.value);
            setLastArrival(tr("Written: %1 = %2")
                               .arg(where, written ? numberText(*written)
                                                   : QString::fromStdString(change.name)));
            continue;
        }
        ++presses_;
        const QString title = text(accessibility_.attribute(change.element, "AXTitle"));
        const bool menu = change.elementId.rfind("menu", 0) == 0;
        setLastArrival(
            menu ? tr("Menu command: %1").arg(title)
                 : tr("Pressed: %1")
                       .arg(title.isEmpty() ? QString::fromStdString(change.elementId) : title));
    }
    seenChanges_ = changes.size();

    const auto keys = eventTap_.postedEvents();
    for (auto i = seenKeys_; i < keys.size(); ++i)
        if (keys[i].keyDown) {
            ++keys_;
            setLastArrival(tr("Key: %1").arg(keyText(keys[i])));
        }
    seenKeys_ = keys.size();

    const auto urls = workspace_.openedURLs();
    for (auto i = seenURLs_; i < urls.size(); ++i) {
        ++urls_;
        setLastArrival(tr("Command URL: %1").arg(QString::fromStdString(urls[i].url)));
    }
    seenURLs_ = urls.size();
}

std::optional<QString> ModelLightroomWindow::rowTitle(const QString& slider) const {
    const auto found = rows_.find("slider." + slider);
    if (found == rows_.end()) return std::nullopt;
    return found->second->text(0);
}

std::optional<QString> ModelLightroomWindow::shownValue(const QString& slider) const {
    const auto found = rows_.find("slider." + slider);
    if (found == rows_.end()) return std::nullopt;
    return found->second->text(1);
}

}  // namespace velora
