#include "app/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "app/Selection.h"
#include "app/TopBar.h"
#include "app/WindowPlacement.h"
#include "app/WindowSettings.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "core/DateText.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"
#include "notes/BalloonController.h"
#include "notes/NoteStore.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "search/SearchPanel.h"
#include "shell/AutostartOption.h"
#include "shell/SchemeChoice.h"
#include "shell/TrayArea.h"

namespace noctiva::app {

using platform::PixelsToTwips;
using platform::Twips;
using platform::TwipsToPixels;

Form1::Form1(AppContext ctx, QWidget* parent) : QWidget(parent), context(std::move(ctx)) {
    setWindowTitle(QStringLiteral("Tarvel Noctiva - Лунный календарь"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.svg")));
    setFont(platform::UiFont(9));
    setFixedSize(TwipsToPixels(11580), TwipsToPixels(7920));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    scheme = shell::SchemeOf(shell::kButtonFace, QApplication::palette());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, scheme.base);
    setPalette(pal);

    PagePath = descriptions::DefaultPagePath();
    selection_ = new Selection(this);
    auto* topBar = new TopBar(this, *selection_, context.now);
    BuildOptionsMenu();

    Frame4 = new DayReportPanel(this);
    Frame4->move(TwipsToPixels(60), TwipsToPixels(585));
    report_ = new DayReportController(*selection_, *Frame4, context.zone, this);
    QObject::connect(mnuEcliptic, &QAction::triggered, this,
                     [this] { report_->ShowEcliptic(mnuEcliptic->isChecked()); });

    BuildTabsAndPages();
    notes_ = std::make_unique<notes::NoteStore>(context.store);
    calendar_ = new CalendarPage(
        Picture4[1], *selection_, context.zone, context.now,
        [this](core::DateSerial d) { return notes_->ReadNote(d); }, scheme);
    navigation_ = new Navigation(*selection_, *calendar_, context.now, this);
    QObject::connect(topBar, &TopBar::previousDayRequested, navigation_,
                     [this] { navigation_->StepDay(-1); });
    QObject::connect(topBar, &TopBar::nextDayRequested, navigation_,
                     [this] { navigation_->StepDay(+1); });
    QObject::connect(topBar, &TopBar::nowRequested, navigation_, &Navigation::Now);
    QObject::connect(topBar, &TopBar::optionsRequested, this, [this](QPoint at) {
        balloon_->NoBalon();
        mnuOptions->popup(at);
    });
    QObject::connect(topBar, &TopBar::aboutRequested, this, &Form1::aboutRequested);
    // The window's own surface below would hide the frame again.
    QObject::connect(topBar, &TopBar::commandHovered, this,
                     [this](QWidget* command) { hoverFrames_->ShowCur(command, 0); });
    QObject::connect(Frame4, &DayReportPanel::eventClicked, navigation_, &Navigation::GotoDate);
    QObject::connect(pages_, &PageSwitch::calendarShown, calendar_, &CalendarPage::ShowCalen);
    AttachNotes();

    hoverFrames_ = std::make_unique<HoverFrames>(this, Picture4[1], scheme);
    QObject::connect(calendar_, &CalendarPage::arrowHovered, this,
                     [this](QWidget* arrow) { hoverFrames_->ShowCur(arrow, 2); });
    QObject::connect(calendar_, &CalendarPage::hoverLeft, this,
                     [this] { hoverFrames_->HideCur(); });
    AttachSearch();
    AttachDescriptions();
    AttachMoonCalendar();
    AttachShell();

    // The selected instant's subscribers, in this order (the pickers came
    // first): the calendar shows the month and selects the day's cell, the
    // balloon takes the new day, the day report runs. After the exit the
    // selection says nothing more.
    QObject::connect(selection_, &Selection::changed, calendar_, &CalendarPage::Follow);
    QObject::connect(selection_, &Selection::changed, this,
                     [this] { balloon_->SelectionChanged(); });
    QObject::connect(selection_, &Selection::changed, report_, &DayReportController::calculate);

    Timer2.setInterval(500);
    Timer2.setSingleShot(true);
    QObject::connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer2Done = true;
        emit splashCanClose();
    });
}

Form1::~Form1() {
    // Destroying the window takes the focus from a picker, which settles a
    // value still being typed there; the window's parts, half gone by then,
    // hear nothing more of the selection.
    selection_->blockSignals(true);
}

void Form1::BuildTabsAndPages() {
    constexpr int kTabWidth = 120;  // pixels, as designed for the original font
    constexpr int kTabHeight = 26;
    const QRect pageRect = Twips(3015, 960, 8505, 6870);
    Shape2 = new QFrame(this);
    Shape2->setGeometry(pageRect.adjusted(-2, -2, 2, 2));
    Shape2->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;}")
                              .arg(scheme.light.name(), scheme.dark.name()));
    const QString captions[2] = {QStringLiteral("Описание"), QStringLiteral("Календарь")};
    const QString icons[2] = {QStringLiteral("tab_description"), QStringLiteral("tab_calendar")};
    std::array<PageSwitch::Tab, 2> tabs;
    int tabLeft = pageRect.left() + 4;
    for (int i = 0; i < 2; ++i) {
        auto* shape = new QFrame(this);  // Shape5(i)
        tabs[static_cast<size_t>(i)].shape = shape;
        Label25[i] = new CommandWidget(shape);
        Label25[i]->setMouseTracking(false);  // the pointer's moves go to the window below
        tabs[static_cast<size_t>(i)].hit = Label25[i];
        QObject::connect(Label25[i], &CommandWidget::clicked, this,
                         [this, i] { pages_->SwitchPage(i); });
        // Image12 and Label15, the style's spacing between them.
        Label25[i]->setContent(pictures::pixmap(icons[i], QSize(18, 18)), captions[i],
                               platform::UiFont(9, true), QMargins(8, 2, 8, 2), -1);
        // As wide as its caption needs in the font at hand, never narrower
        // than the designed 120 pixels.
        const int width = std::max(kTabWidth, Label25[i]->layout()->sizeHint().width());
        shape->setGeometry(tabLeft, TwipsToPixels(585), width, kTabHeight);
        Label25[i]->setGeometry(0, 0, width, kTabHeight);
        tabLeft += width + 4;
    }
    for (size_t i = 0; i < Picture4.size(); ++i) {
        Picture4[i] = new QWidget(this);
        Picture4[i]->setGeometry(pageRect);
        Picture4[i]->setAutoFillBackground(true);
        QPalette pal = Picture4[i]->palette();
        pal.setColor(QPalette::Window, scheme.light);
        Picture4[i]->setPalette(pal);
        Picture4[i]->setMouseTracking(true);
        Picture4[i]->installEventFilter(this);
        Picture4[i]->setVisible(i == 0);
    }
    // The tabs painted as the page switch leaves them with the description page showing.
    pages_ = new PageSwitch(tabs, Picture4, scheme, this);
}

void Form1::BuildOptionsMenu() {
    mnuOptions = new QMenu(QStringLiteral("Настройки"), this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    auto check = [this](const QString& caption) {
        QAction* a = mnuOptions->addAction(caption);
        a->setCheckable(true);
        return a;
    };
    mnuZam = check(QStringLiteral("Показывать заметки"));
    mnuZam->setChecked(true);
    mnuEcliptic = check(QStringLiteral("Показывать Луну на эклиптике"));
    mnuOptions->addSeparator();
    mnuAutoStartUp = check(QStringLiteral("Автозагрузка"));
    mnuToTray = check(QStringLiteral("Сворачиваться в значок"));
    mnuOptions->addSeparator();
    QMenu* fontMenu = mnuOptions->addMenu(QStringLiteral("Размер шрифта"));
    auto* fontGroup = new QActionGroup(fontMenu);
    const char* fontCaptions[5] = {"Мелкий", "По умолчанию", "Средний", "Крупный", "Очень крупный"};
    for (int i = 0; i < 5; ++i) {
        mnuFntSize[static_cast<size_t>(i)] =
            fontMenu->addAction(QString::fromUtf8(fontCaptions[i]));
        mnuFntSize[static_cast<size_t>(i)]->setCheckable(true);
        fontGroup->addAction(mnuFntSize[static_cast<size_t>(i)]);
        QObject::connect(mnuFntSize[static_cast<size_t>(i)], &QAction::triggered, this,
                         [this, i] { ApplyFontSize(i); });
    }
    mnuFntSize[1]->setChecked(true);
    QMenu* schemeMenu = mnuOptions->addMenu(QStringLiteral("Цветовая схема"));
    auto* schemeGroup = new QActionGroup(schemeMenu);
    const char* schemeCaptions[9] = {"Системная",   "Голубая",   "Зеленая",
                                     "Красная",     "Оранжевая", "Желтая",
                                     "Темно-серая", "Бирюзовая", "Металлик"};
    for (size_t i = 0; i < mnuc.size(); ++i) {
        mnuc[i] = schemeMenu->addAction(QString::fromUtf8(schemeCaptions[i]));
        mnuc[i]->setCheckable(true);
        schemeGroup->addAction(mnuc[i]);
    }
    schemeMenu->addSeparator();
    mnucEx = schemeMenu->addAction(QStringLiteral("Другая"));
    mnucEx->setCheckable(true);
    schemeGroup->addAction(mnucEx);
    mnuOptions->addSeparator();
    mnuWineMode = check(QStringLiteral("Режим совместимости Wine"));
}

void Form1::ApplyFontSize(int index) {
    if (index < 0 || index >= descriptions::kFontSizeItems) {
        return;
    }
    mnuFntSize[static_cast<size_t>(index)]->setChecked(true);
    if (index == fontItem_) {
        return;  // the item already checked: nothing to refresh
    }
    fontItem_ = index;
    FontPt = descriptions::FontSizeOf(index).FontPt;
    HtmlFontSize = descriptions::FontSizeOf(index).HtmlFontSize;
    reportPage_->SetFontSize({FontPt, HtmlFontSize});
}

void Form1::PlaceWindow(int topTwips, int leftTwips) {
    // The saved position only when the whole title bar is on the screens;
    // otherwise, as without one, centred on the primary screen.
    QList<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        screens.append(primary->availableGeometry());
    }
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) {
            screens.append(s->availableGeometry());
        }
    }
    const QSize frame = frameGeometry().size();
    const QRect home = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.first();
    move(SavedWindowPosition(topTwips, leftTwips, frame, screens)
             .value_or(CentredWindowPosition(frame, home)));
}

void Form1::Load() {
    const WindowSettings s = ReadWindowSettings(context.store);
    hoverFrames_->HideCur();
    setWindowTitle(QStringLiteral("Tarvel Noctiva - Лунный календарь ") +
                   QStringLiteral(NOCTIVA_VERSION));
    PlaceWindow(s.top.value_or(0), s.left.value_or(0));
    mnuZam->setChecked(s.zam);
    if (s.ecliptic) {
        mnuEcliptic->trigger();
    }
    schemes_->Load(s.customColor, s.colorValue, s.color);
    WineMode = s.wineMode;
    mnuWineMode->setChecked(WineMode);
    schemes_->ShowScheme();
    fontItem_ = descriptions::kDefaultFontSizeItem;
    FontPt = 8;
    HtmlFontSize = 2;
    if (s.fontSize != 1) {
        ApplyFontSize(s.fontSize);
    }
    FillCategories(s.category);
    mnuToTray->setChecked(s.toTray);
    autostart_->Refresh();
    if (mnuToTray->isChecked() && ToTray) {
        ToTray();
    }
    First();
}

void Form1::ReturnToTrayAfterStart() {
    if (mnuToTray->isChecked() && ToTray && !balloon_->BalloonVisible()) {
        ToTray();
    }
}

void Form1::First() {
    selection_->Reselect(context.now());
}

bool Form1::ExitMe() {
    if (exited_) {
        return true;
    }
    // A running search ends before its next date; its loop returns after
    // the event that brought the exit.
    search_->StopSearch();
    exited_ = true;
    selection_->blockSignals(true);
    balloon_->NoBalon();
    savedAtExit_ = SaveSettings();
    Tray1->SetVisible(false);
    QFile::remove(PagePath);
    return savedAtExit_;
}

bool Form1::SaveSettings() {
    WindowSettings s;
    if (!isMinimized() && isVisible()) {
        s.top = PixelsToTwips(y());
        s.left = PixelsToTwips(x());
    }
    s.zam = mnuZam->isChecked();
    s.customColor = schemes_->customChecked();
    s.color = schemes_->checkedScheme();
    s.colorValue = schemes_->base();
    s.fontSize = 1;
    for (size_t i = 0; i < mnuFntSize.size(); ++i) {
        if (mnuFntSize[i]->isChecked()) {
            s.fontSize = static_cast<int>(i);
        }
    }
    s.category = description_->categoryIndex();
    s.toTray = mnuToTray->isChecked();
    s.ecliptic = mnuEcliptic->isChecked();
    s.wineMode = mnuWineMode->isChecked();
    s.inTray = Tray1->Visible();
    return WriteWindowSettings(context.store, s);
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!Timer2Done && !Timer2.isActive()) {
            Timer2.start();
        }
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    if (mnuToTray->isChecked() && ToTray) {
        event->ignore();
        ToTray();
        return;
    }
    event->accept();
    EndByUser();
}

void Form1::EndByUser() {
    // The user is there to read why the settings were not saved (the reason
    // also goes to stderr, as on every exit path).
    if (!ExitMe()) {
        dialogs_.Warn(QStringLiteral("Настройки не сохранены: %1").arg(context.store.lastError()));
    }
    emit ended();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (watched == Picture4[0] || watched == Picture4[1] || watched == Picture4[2]) {
            hoverFrames_->HideCur();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    hoverFrames_->HideCur();
    QWidget::mouseMoveEvent(event);
}

}  // namespace noctiva::app
