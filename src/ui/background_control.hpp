#pragma once

// Thread-safety: main thread.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace velora {

// Views whose background colour can be set from outside (the segmented control recolours
// its segments through it).
class BackgroundColor {
  public:
    virtual ~BackgroundColor() = default;
    [[nodiscard]] virtual std::optional<QColor> backgroundColor() const = 0;
    virtual void setBackgroundColor(std::optional<QColor> color) = 0;
};

// A control that paints its own background, optionally with rounded corners, and sends one
// action to one target.
class BackgroundControl : public QWidget, public BackgroundColor {
    Q_OBJECT
  public:
    using Action = std::function<void(BackgroundControl* sender)>;

    explicit BackgroundControl(QWidget* parent = nullptr);

    // None until a colour is set; setting one gives the control its backing layer.
    [[nodiscard]] std::optional<QColor> backgroundColor() const override;
    void setBackgroundColor(std::optional<QColor> color) override;

    // 0 while the control has no backing layer. Setting it clips the content to the shape.
    [[nodiscard]] double cornerRadius() const;
    void setCornerRadius(double radius);

    [[nodiscard]] bool isLayerBacked() const { return layerBacked_; }

    // Sets target and action together. The action is not sent once the target is gone.
    void addTarget(QObject* target, Action action);
    void resetTargetAction();
    [[nodiscard]] bool hasTargetAction() const { return static_cast<bool>(action_); }

  protected:
    // Sends the action to the target, if both are set.
    void sendAction();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateClip();

    bool layerBacked_ = false;
    std::optional<QColor> layerColor_;
    double layerCornerRadius_ = 0;
    QPointer<QObject> target_;
    Action action_;
};

}  // namespace velora
