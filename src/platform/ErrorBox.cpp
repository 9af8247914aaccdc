// The error box: its icon, its message broken into lines and its OK button.
#include "platform/ErrorBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The share of the screen's available area the message may take: a line stays short enough to
// read and the box leaves the window beneath it in sight.
constexpr double WidthShare = 0.5;
constexpr double HeightShare = 0.6;
} // namespace

ErrorBox::ErrorBox(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent), message_(new QTextEdit(this))
{
    setWindowTitle(caption);
    setModal(true);

    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    message_->setPlainText(text);
    message_->setReadOnly(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message_->setFrameShape(QFrame::NoFrame);
    message_->viewport()->setAutoFillBackground(false);
    message_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    message_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setFocus();

    auto *row = new QHBoxLayout();
    row->addWidget(icon);
    row->addWidget(message_, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Before the box is shown, where QDialog places it over its parent and on the screen.
    FitScreen();
}

QString ErrorBox::Text() const
{
    return message_->toPlainText();
}

// The message at its natural width up to its share of the screen, and as tall as that makes it,
// again up to its share; beyond that it scrolls.
void ErrorBox::FitScreen()
{
    const QWidget *over = parentWidget() ? parentWidget() : this;
    const QRect available = over->screen()->availableGeometry();
    // Measured on a document of its own: the view's follows the view's width as it changes.
    QTextDocument document;
    document.setDefaultFont(message_->font());
    document.setDocumentMargin(message_->document()->documentMargin());
    document.setDefaultTextOption(message_->document()->defaultTextOption());
    document.setPlainText(message_->toPlainText());
    const int naturalWidth = int(std::ceil(document.size().width()));
    const int width = std::min(naturalWidth, int(available.width() * WidthShare));
    document.setTextWidth(width);
    const int naturalHeight = int(std::ceil(document.size().height()));
    const int height = std::min(naturalHeight, int(available.height() * HeightShare));
    const int scrollBar =
        height < naturalHeight ? message_->verticalScrollBar()->sizeHint().width() : 0;
    message_->setFixedSize(width + scrollBar, height);
}
