#pragma once

// Thread-safety: main thread.

#include <QWidget>
#include <memory>
#include <optional>

#include "catalogue/actionable.hpp"
#include "storage/storage_registrar.hpp"
#include "ui/binding.hpp"
#include "ui/recorder_services.hpp"

namespace velora {

class ShortcutField;

// One row of the Shortcuts tab: the control's title, then the recorder of its shortcut.
class ShortcutActionableConfigurationView final : public QWidget {
    Q_OBJECT
  public:
    ShortcutActionableConfigurationView(const QString& title,
                                        Binding<std::optional<Shortcut>> shortcut,
                                        std::shared_ptr<const RecorderServices> services,
                                        QWidget* parent = nullptr);

    template <LRShortcutActionable Kind>
    static ShortcutActionableConfigurationView* make(
        Kind actionable, StorageRegistrar<LRShortcutConfiguration>& configuration,
        std::shared_ptr<const RecorderServices> services) {
        auto* view = new ShortcutActionableConfigurationView(
            QString::fromUtf8(title(actionable)),
            Binding<LRShortcutConfiguration>::of(configuration.observable())
                .member(&LRShortcutConfiguration::shortcut),
            std::move(services));
        view->setObjectName(QStringLiteral("row:%1.%2")
                                .arg(QString::fromUtf8(ActionableTraits<Kind>::kindName),
                                     QString::fromUtf8(rawValue(actionable))));
        return view;
    }

    [[nodiscard]] ShortcutField* field() const { return field_; }

  private:
    ShortcutField* field_;
};

}  // namespace velora
