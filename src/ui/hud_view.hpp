#pragma once

// Thread-safety: main thread.

#include <QWidget>
#include <functional>

namespace velora {

// The heads-up panel's face: a 200 × 100 dark rounded plate with the built content centred
// on it, always drawn in the dark scheme.
class HUDView final : public QWidget {
    Q_OBJECT
  public:
    using Builder = std::function<QWidget*()>;

    static constexpr QSize panelSize{200, 100};
    static constexpr double plateGrey = 0.2;
    static constexpr double cornerRadius = 50;

    explicit HUDView(const Builder& builder, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The announcement of the engine's state: "Velora" over "Activated" or "Deactivated".
[[nodiscard]] QWidget* makeAnnouncementContent(bool isEnabled);

// A bound key's change: the title over the value (bold) or, for a failure, over the reason
// in a smaller, warm-coloured wrapped line. Long titles are elided to the plate.
[[nodiscard]] QWidget* makeChangeContent(const QString& title, const QString& detail, bool failed);
// Rewrites the change content inside a panel made with makeChangeContent.
void updateChangeContent(QWidget& panel, const QString& title, const QString& detail, bool failed);

}  // namespace velora
