/*
 * Shows a frameless splash window while the program starts, then builds and shows the main window
 * in its place. Form_Load takes the single-instance lock, lays out, places and shows the splash,
 * sets a wait cursor and copies the command-line flags into the program-wide state. Form_Activate
 * then counts five 500 ms timer ticks, about 2.5 seconds, while yielding, and creates the main
 * window through the injected factory or directly. It then loads and shows that window, hides the
 * splash and restores the cursor. m_cursorSet records whether the override cursor is set, so it is
 * restored once, either in Form_Activate or in the destructor.
 */
#include "mainwindow/frmOpen.h"

#include "common/appstate.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "common/resstrings.h"
#include "common/twips.h"
#include "common/widgets/window_place.h"
#include "mainwindow/frmMain.h"
#include "common/wait.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

// A function-local static keeps the factory across splash instances; it starts empty, and
// Form_Activate then constructs frmMain itself.
std::function<frmMain*()>& Factory()
{
    static std::function<frmMain*()> factory;
    return factory;
}

// The splash wait ends after five ticks; this bound only guards against a
// timer that never fires (it is far beyond any pause a user would make).
constexpr int kSplashWaitBoundMs = 4 * 60 * 60 * 1000;

// Every layout measure in this file is in twips and goes through here before reaching Qt.
int Px(double twips) { return TwipsToPx(twips); }

// A small product picture drawn in code: a gas monitor seen from the front.
QPixmap ProductPicture()
{
    // The same 1500 by 2100 twips as imgProduct's geometry, so the label shows the picture
    // unscaled.
    QPixmap pm(Px(1500), Px(2100));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A 15% margin on each side leaves 70% of the width: on a 100 px wide pixmap the body spans x
    // = 15 to 85.
    const QRectF body(pm.width() * 0.15, pm.height() * 0.05, pm.width() * 0.7, pm.height() * 0.9);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(250, 190, 20));
    p.drawRoundedRect(body, 12, 12);
    const QRectF screen(body.left() + body.width() * 0.12, body.top() + body.height() * 0.12,
                        body.width() * 0.76, body.height() * 0.32);
    p.setBrush(QColor(170, 200, 170));
    p.drawRect(screen);
    p.setBrush(QColor(60, 60, 60));
    // Two round keys centred at 32% and 68% of the body width, at 68% of its height, each with a
    // radius of 10% of the body width.
    for (int i = 0; i < 2; ++i)
        p.drawEllipse(QPointF(body.left() + body.width() * (0.32 + 0.36 * i), body.top() + body.height() * 0.68),
                      body.width() * 0.1, body.width() * 0.1);
    return pm;
}

// Copies the flags into the program-wide state.
void ApplyStartupFlags(const StartupFlags& flags)
{
    AppState& a = App();
    a.ServiceMode = flags.ServiceMode;
    a.G2Mode = flags.G2Mode;
    a.UMode = flags.UMode;
    a.DebugMode = flags.DebugMode;
}

} // namespace

void frmOpen::SetMainWindowFactory(std::function<frmMain*()> factory)
{
    // Replaces any earlier factory; only later Form_Activate calls see it.
    Factory() = std::move(factory);
}

frmOpen::frmOpen(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_arguments(arguments)
{
    setObjectName(QStringLiteral("frmOpen"));
    // Starting size only; ArrangeSplash may widen the window but never narrows it.
    resize(Px(6900), Px(3900));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    fraOpen = new QFrame(this);
    fraOpen->setObjectName(QStringLiteral("fraOpen"));
    fraOpen->setFrameShape(QFrame::Box);
    // A double-click on the frame reaches eventFilter instead of the frame's default handling.
    fraOpen->installEventFilter(this);

    imgProduct = new QLabel(fraOpen);
    imgProduct->setObjectName(QStringLiteral("imgProduct"));
    imgProduct->setPixmap(ProductPicture());
    imgProduct->setGeometry(Px(240), Px(1000), Px(1500), Px(2100));

    lblTitle = new QLabel(QStringLiteral("Pelkar"), fraOpen);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    lblTitle->setFont(titleFont);
    lblTitle->resize(Px(3600), Px(660));

    // Entry 0 is sunken and the rest plain; ArrangeSplash stacks them one pixel apart.
    for (int i = 0; i < linBorder.Count(); ++i) {
        linBorder[i] = new QFrame(fraOpen);
        linBorder[i]->setObjectName(QStringLiteral("linBorder(%1)").arg(i));
        linBorder[i]->setFrameShape(QFrame::HLine);
        linBorder[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
    }

    // The platform the program runs on.
    lblPCs = new QLabel(QStringLiteral("for Linux"), fraOpen);
    lblPCs->setObjectName(QStringLiteral("lblPCs"));
    QFont pcsFont = lblPCs->font();
    pcsFont.setPointSize(14);
    lblPCs->setFont(pcsFont);
    lblPCs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPCs->resize(Px(2400), Px(420));

    lblVersion = new QLabel(fraOpen);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->resize(Px(2400), Px(300));

    lblCompany = new QLabel(fraOpen);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCompany->resize(Px(3600), Px(300));

    lblCopyright = new QLabel(QStringLiteral("Copyright (C) Halvane Instruments, Inc. All rights reserved."),
                              fraOpen);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCopyright->resize(Px(4600), Px(300));

    // The size each label has now becomes its minimum in ArrangeSplash, so this must run before
    // the first ArrangeSplash call. lblVersion and lblCompany still have no text here, so their
    // minimum is the size given above.
    for (QLabel* l : {lblTitle, lblPCs, lblVersion, lblCompany, lblCopyright})
        l->setProperty("DesignSize", l->size());

    tmrTimer = new QTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setInterval(500);
    connect(tmrTimer, &QTimer::timeout, this, &frmOpen::tmrTimer_Timer);
}

frmOpen::~frmOpen()
{
    // Covers a splash destroyed while the wait cursor is still set, for instance after
    // Form_Activate returned nullptr.
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
}

bool frmOpen::Form_Load()
{
    // On either failure the user sees a critical message and false is returned before the window
    // is shown or the cursor changes.
    switch (AcquireInstanceLock()) {
    case InstanceLock::Taken:
        break;
    case InstanceLock::HeldByAnother:
        MsgBox(GetResString(99), MsgButtons::Ok, MsgIcon::Critical, GetResString(5001));
        return false;
    case InstanceLock::FolderNotWritable:
        MsgBox(GetResString(5774, QDir::toNativeSeparators(ProgramFolder())), MsgButtons::Ok, MsgIcon::Critical,
               GetResString(5001));
        return false;
    }
    ArrangeSplash();
    // Placed after ArrangeSplash, so a widened size is the one that gets positioned.
    setGeometry(PlaceWindow(AvailableArea(this), WindowFrame(this), size(), size()));
    show();
    // Qt override cursors stack, and each set needs one restore; the flag keeps a second Form_Load
    // from stacking another.
    if (!m_cursorSet) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    Flags = FlagsFromArguments(m_arguments);
    ApplyStartupFlags(Flags);
    return true;
}

frmMain* frmOpen::Form_Activate()
{
    // Restarting from zero makes a repeated Form_Activate wait the full five ticks again.
    SplashTicks = 0;
    tmrTimer->start();
    ShowVersionAndCompany();

    const bool waited = WaitYielding([this] { return SplashTicks >= 5; }, kSplashWaitBoundMs);
    tmrTimer->stop();
    // When the wait ended without five ticks and waits were abandoned, no main window is made; the
    // splash and its cursor stay until destruction.
    if (!waited && WaitsAbandoned())
        return nullptr;

    // The caller receives the new window.
    frmMain* main = Factory() ? Factory()() : new frmMain();
    main->Form_Load();
    main->show();

    // The splash hides only after the main window is shown.
    hide();
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    return main;
}

void frmOpen::ShowVersionAndCompany()
{
    // A part number of 1234 gives "P.No.1234".
    lblVersion->setText(QStringLiteral("P.No.") + QString::number(PartNumber()));
    lblCompany->setText(GetResString(101) == QLatin1String("EN") ? QStringLiteral("Halvane Instruments, Inc.")
                                                          : QStringLiteral("Halvane CO.,LTD."));
    // The new texts may need wider labels, so the layout is redone.
    ArrangeSplash();
}

void frmOpen::tmrTimer_Timer()
{
    // Counts to five and stops there, so a long pause never overflows it.
    if (SplashTicks < 5)
        ++SplashTicks;
}

void frmOpen::fraOpen_DblClick()
{
    MsgBox(QStringLiteral("Pause!!"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Pause"));
}

bool frmOpen::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double-click; every other event goes on to the base filter.
    if (watched == fraOpen && event->type() == QEvent::MouseButtonDblClick) {
        fraOpen_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmOpen::ArrangeSplash()
{
    // Each line takes its design size or what its text needs, whichever is
    // larger, and the window grows to hold the widest, so no line is cut in
    // either language or at any font size.
    int widest = 0;
    for (QLabel* l : {lblTitle, lblPCs, lblVersion, lblCompany, lblCopyright}) {
        const QSize design = l->property("DesignSize").toSize();
        const QSize need = l->sizeHint();
        l->resize(std::max(design.width(), need.width()), std::max(design.height(), need.height()));
        widest = std::max(widest, l->width());
    }
    // The frame is inset 60 twips on each side, and labels sit 240 twips in on the left and 120
    // twips in on the right. That adds 480 twips to the widest label.
    const int neededWidth = widest + Px(120) + Px(240) + Px(120);
    if (width() < neededWidth)
        resize(neededWidth, height());

    const int inner = width();
    const int innerH = height();
    // No inset at the top, 120 twips at the bottom; std::max keeps sizes from going negative on a
    // very small window.
    fraOpen->setGeometry(Px(60), 0, std::max(0, inner - Px(120)), std::max(0, innerH - Px(120)));
    const int fw = fraOpen->width();
    const int fh = fraOpen->height();
    auto rightAligned = [&](QWidget* w) { return fw - Px(120) - w->width(); };

    lblTitle->move(Px(240), Px(240));
    // The border lines start 60 twips below the title; line i sits at lineY + i.
    const int lineY = lblTitle->y() + lblTitle->height() + Px(60);
    for (int i = 0; i < linBorder.Count(); ++i)
        linBorder(i)->setGeometry(Px(120), lineY + i, std::max(0, fw - Px(240)), 2);
    lblPCs->move(rightAligned(lblPCs), lineY);
    lblVersion->move(rightAligned(lblVersion), lblPCs->y() + lblPCs->height() + Px(120));
    // The bottom pair is anchored upward from the frame's bottom edge, while lblPCs and lblVersion
    // flow downward from the border.
    lblCopyright->move(rightAligned(lblCopyright), fh - Px(120) - lblCopyright->height());
    lblCompany->move(rightAligned(lblCompany), lblCopyright->y() - Px(120) - lblCompany->height());
}
