#include "app/model_lightroom_window.hpp"

#include <QHeaderView>
#include <QVBoxLayout>

#include "catalogue/enum_cases.hpp"
#include "catalogue/slider.hpp"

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

}  // namespace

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
      controls_(new QTreeWidget) {
    setObjectName("modelLightroom");
    setWindowTitle(tr("Lightroom Classic (model)"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 12, 14, 14);
    stack->setSpacing(8);
    process_->setObjectName("modelProcess");
    lastArrival_->setObjectName("modelLastArrival");
    lastArrival_->setWordWrap(true);
    QFont bold = lastArrival_->font();
    bold.setBold(true);
    lastArrival_->setFont(bold);
    lastArrival_->setText(tr("Nothing has reached Lightroom yet."));
    stack->addWidget(process_);
    stack->addWidget(lastArrival_);

    controls_->setObjectName("modelControls");
    controls_->setColumnCount(3);
    controls_->setHeaderLabels({tr("Control"), tr("Value"), tr("Limits")});
    controls_->setRootIsDecorated(false);
    controls_->setAlternatingRowColors(true);
    controls_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    controls_->header()->setStretchLastSection(false);
    controls_->setColumnWidth(1, 80);
    controls_->setColumnWidth(2, 110);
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
    resize(420, 700);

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
        auto* row =
            rowFor(QString::fromStdString(id), QString::fromUtf8(title(slider).data()), sliders_);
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
        if (change.processIdentifier != pid || change.kind != AXChange::Kind::action) continue;
        const QString title = text(accessibility_.attribute(change.element, "AXTitle"));
        const bool menu = change.elementId.rfind("menu", 0) == 0;
        lastArrival_->setText(
            menu ? tr("Menu command: %1").arg(title)
                 : tr("Pressed: %1")
                       .arg(title.isEmpty() ? QString::fromStdString(change.elementId) : title));
    }
    seenChanges_ = changes.size();

    const auto keys = eventTap_.postedEvents();
    for (auto i = seenKeys_; i < keys.size(); ++i)
        if (keys[i].keyDown) lastArrival_->setText(tr("Key: %1").arg(keyText(keys[i])));
    seenKeys_ = keys.size();

    const auto urls = workspace_.openedURLs();
    for (auto i = seenURLs_; i < urls.size(); ++i)
        lastArrival_->setText(tr("Command URL: %1").arg(QString::fromStdString(urls[i].url)));
    seenURLs_ = urls.size();
}

std::optional<QString> ModelLightroomWindow::shownValue(const QString& slider) const {
    const auto found = rows_.find("slider." + slider);
    if (found == rows_.end()) return std::nullopt;
    return found->second->text(1);
}

}  // namespace velora
