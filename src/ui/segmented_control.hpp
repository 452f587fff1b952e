#pragma once

// Thread-safety: main thread.

#include <QHBoxLayout>
#include <QStringList>
#include <limits>
#include <optional>

#include "ui/background_control.hpp"

namespace velora {

class SegmentedButton;

// A row of segments of which one is selected and drawn in the selection colour. The control
// only tracks which segment was pressed; whoever owns the selection colours it back through
// updateSelectionColors, so a press that the owner refuses leaves the colours alone.
class SegmentedControl final : public BackgroundControl {
    Q_OBJECT
  public:
    static constexpr qsizetype notFound = std::numeric_limits<qsizetype>::max();

    explicit SegmentedControl(QWidget* parent = nullptr);

    // A control with the look of the application's tab switcher and no segments yet.
    [[nodiscard]] static SegmentedControl* fromTemplate();

    [[nodiscard]] QHBoxLayout* internalStackView() const { return stack_; }

    [[nodiscard]] QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& color) { selectedColor_ = color; }

    [[nodiscard]] qsizetype selectedSegment() const { return selectedSegment_; }
    void setSelectedSegment(qsizetype index) { selectedSegment_ = index; }

    [[nodiscard]] const std::optional<QStringList>& titles() const { return titles_; }
    void setTitles(std::optional<QStringList> titles) { titles_ = std::move(titles); }

    // Retitles the existing segments, or on the first update makes one per title.
    void updateSegments();
    // Colours the selected segment; an index outside the segments changes nothing.
    void updateSelectionColors();

    // The action of every segment.
    void buttonPressed(SegmentedButton* button);

    [[nodiscard]] SegmentedButton* segment(qsizetype index) const;
    [[nodiscard]] qsizetype segmentCount() const { return stack_->count(); }

  private:
    QHBoxLayout* stack_;
    QColor selectedColor_;
    qsizetype selectedSegment_ = notFound;
    std::optional<QStringList> titles_;
};

}  // namespace velora
