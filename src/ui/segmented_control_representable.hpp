#pragma once

// Thread-safety: main thread.

#include <QStringList>
#include <QWidget>

#include "support/observable.hpp"
#include "ui/binding.hpp"

namespace velora {

class SegmentedControl;

// Puts a SegmentedControl in a view tree, bound to a selected index: a press writes the
// binding, and every change of the binding (or of the titles) recolours the segments.
// It takes the control's natural size.
class SegmentedControlRepresentable final : public QWidget {
    Q_OBJECT
  public:
    SegmentedControlRepresentable(Binding<int> selectedSegmentIndex, QStringList titles,
                                  QWidget* parent = nullptr);

    [[nodiscard]] SegmentedControl* control() const { return control_; }
    [[nodiscard]] const QStringList& titles() const { return titles_; }
    void setTitles(QStringList titles);

  private:
    // Receives the control's action on behalf of the representable.
    class Coordinator final : public QObject {
      public:
        explicit Coordinator(SegmentedControlRepresentable* parent) : parent_(parent) {}
        void valueChanged(SegmentedControl* control);

      private:
        SegmentedControlRepresentable* parent_;
    };

    void makeView();
    void updateView();

    Binding<int> selectedSegmentIndex_;
    QStringList titles_;
    SegmentedControl* control_ = nullptr;
    Coordinator coordinator_{this};
    Subscription watch_;
};

}  // namespace velora
