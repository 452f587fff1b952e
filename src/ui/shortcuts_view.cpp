#include "ui/shortcuts_view.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "storage/configuration_store.hpp"
#include "ui/box_frame.hpp"
#include "ui/end_editing.hpp"
#include "ui/search_filter.hpp"
#include "ui/shortcut_actionable_configuration_view.hpp"
#include "ui/shortcut_categories.hpp"
#include "ui/view_parts.hpp"

namespace velora {

ShortcutsView::ShortcutsView(const SettingsEnvironment& environment, QWidget* parent)
    : QWidget(parent) {
    setObjectName("shortcutsView");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    // The tab switcher stands over the top of the first box.
    auto* search = new SearchField;
    stack->addWidget(makeSearchBox(search, 14));
    connect(search, &QLineEdit::textChanged, this,
            [this](const QString& query) { (void)filter_.apply(query); });
    auto* noMatch = makeNoMatchLine();
    filter_.setNoMatchLine(noMatch, tr("No shortcuts match '%1'"));
    stack->addWidget(noMatch);
    // Lightroom's own shortcuts are shown only as they are read from a running Lightroom.
    auto* notRunning = new QLabel(tr("Lightroom's own shortcuts are checked while Lightroom runs"));
    notRunning->setObjectName("lightroomNotRunning");
    notRunning->setAlignment(Qt::AlignCenter);
    notRunning->setForegroundRole(QPalette::PlaceholderText);
    notRunning->setVisible(false);
    stack->addWidget(notRunning);
    if (auto* state = environment.recorder->lightroomShortcuts) {
        lightroomWatch_ = state->subscribeAndReceive(
            [this, notRunning, search](const LightroomShortcutsState& now) {
                notRunning->setVisible(now == LightroomShortcutsState::notRunning);
                // A table read after the user typed finds its commands too.
                if (!search->text().isEmpty()) (void)filter_.apply(search->text());
            });
    }
    for (const auto& category : shortcutCategories()) {
        const QString title = QString::fromUtf8(category.title);
        auto* box = new BoxFrame(6);
        box->setObjectName("box:" + title);
        connect(box, &BoxFrame::backgroundClicked, box, [box] { endEditingSoon(box); });
        // Each box holds one section, the category itself.
        box->stack()->addWidget(makeShortcutHeader(tr(category.title.data())));
        for (const auto& control : category.controls) {
            auto* row = std::visit(
                [&](auto actionable) {
                    return ShortcutActionableConfigurationView::make(
                        actionable, environment.store.registrar(actionable), environment.recorder);
                },
                control);
            const QString rowTitle = std::visit(
                [](auto actionable) { return QString::fromUtf8(velora::title(actionable).data()); },
                control);
            auto* padded = padTop(row, 3);
            box->stack()->addWidget(padded);
            filter_.addRow(box, padded, rowTitle);
        }
        stack->addWidget(box);
    }
}

}  // namespace velora
