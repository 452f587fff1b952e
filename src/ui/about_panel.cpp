#include "ui/about_panel.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/look.hpp"

namespace velora {

AboutPanel::AboutPanel(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName("aboutPanel");
    setWindowTitle(tr("About Velora"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, look::grey(look::boxGrey));
    setPalette(background);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(32, 24, 32, 18);
    stack->setSpacing(6);
    auto* name = new QLabel(tr("Velora"));
    name->setObjectName("aboutName");
    name->setFont(look::systemFont(22, QFont::Bold));
    auto* versionLine = new QLabel(tr("Version %1").arg(version));
    versionLine->setObjectName("aboutVersion");
    versionLine->setFont(look::systemFont(12));
    auto* what =
        new QLabel(tr("Drives Lightroom Classic from the keyboard: develop sliders, "
                      "commands and presets on shortcuts of your own."));
    what->setObjectName("aboutWhat");
    what->setFont(look::systemFont(12));
    what->setWordWrap(true);
    what->setFixedWidth(280);
    for (auto* label : {name, versionLine, what}) {
        label->setAlignment(Qt::AlignCenter);
        stack->addWidget(label, 0, Qt::AlignHCenter);
    }
    stack->addSpacing(10);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    stack->addWidget(buttons);
    setFixedSize(sizeHint());
}

}  // namespace velora
