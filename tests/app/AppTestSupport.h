#pragma once
// What the window tests share: local instants, their texts, and the zone.

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/CalendarPage.h"
#include "app/DatePickers.h"
#include "app/DayReportController.h"
#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "app/Selection.h"
#include "app/WindowCommands.h"
#include "app/WindowOptions.h"
#include "core/DateText.h"
#include "core/TimeBase.h"
#include "notes/BalloonController.h"
#include "notes/NoteStore.h"
#include "platform/CommandWidget.h"
#include "platform/SettingsStore.h"

namespace noctiva::testing {

inline core::DateSerial At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return core::SerialFromCivil(y, mo, d, h, mi, s);
}

// The one area of type T in a window (a plain or a smart pointer to it).
template <class T, class Window>
T& Area(const Window& window) {
    T* area = window->template findChild<T*>();
    if (area == nullptr) {
        qFatal("the window has no %s", T::staticMetaObject.className());
    }
    return *area;
}

inline QString Text(core::DateSerial d) {
    return QString::fromStdString(core::FormatDateTime(d));
}

// Moscow: three hours east of Greenwich, no daylight saving.
inline const core::FixedZone kMoscow = core::FixedZone::EastOfGreenwich(180);

// A window on a settings file of its own, in Moscow time, with a clock the
// test sets.
struct WindowHarness {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.filePath("settings.ini")};
    core::DateSerial now = At(2009, 12, 9, 18, 30, 15);
    std::unique_ptr<app::Form1> form;
    // Whether the desktop has a notification area; empty: ask the desktop.
    std::function<bool()> trayAvailable;

    // The four date pickers, by their design names.
    struct PickerSet {
        app::DatePicker* day;
        app::MonthPicker* month;
        app::DatePicker* year;
        app::DatePicker* time;
    };

    // The local instant and the Universal Time of the last report that ran
    // to its end.
    core::DateSerial reported = 0;
    core::DateSerial reportedUT = 0;

    // A new window on the same settings, as a new run of the program.
    void Make(bool load = true) {
        form = std::make_unique<app::Form1>(
            app::AppContext{store, kMoscow, [this] { return now; }, trayAvailable});
        auto& report = Area<app::DayReportController>(form);
        QObject::connect(&report, &app::DayReportController::finished, form.get(),
                         [this](core::DateSerial local) { reported = local; });
        QObject::connect(&report, &app::DayReportController::reported, form.get(),
                         [this](const core::DayReport& r) { reportedUT = r.ut; });
        if (load) {
            form->Load();
        }
    }
    core::DateSerial Selected() const { return testing::Area<app::Selection>(form).value(); }
    PickerSet Pickers() const {
        return {form->findChild<app::DatePicker*>(QStringLiteral("DTPicker1")),
                form->findChild<app::MonthPicker*>(QStringLiteral("DTPicker2")),
                form->findChild<app::DatePicker*>(QStringLiteral("DTPicker3")),
                form->findChild<app::DatePicker*>(QStringLiteral("DTPicker4"))};
    }
    app::DayReportPanel& Panel() const {
        return testing::Area<app::DayReportController>(form).panel();
    }
    // A command of the window.
    QAction* Action(app::Command command) const {
        return testing::Area<app::WindowCommands>(form).action(command);
    }
    // Triggers a command, as its click or its key does.
    void Trigger(app::Command command) const { Action(command)->trigger(); }
    // The picture or label that stands for a command, to point at or to
    // reach with the keyboard.
    platform::CommandWidget* CommandOf(app::Command command) const {
        for (auto* w : form->findChildren<platform::CommandWidget*>()) {
            if (w->action() == Action(command)) {
                return w;
            }
        }
        qFatal("no widget stands for the command");
    }
    // An item of the options menu (or of its submenus) by its caption.
    QAction* MenuItem(const QString& caption) const {
        QList<QAction*> items = form->findChild<QMenu*>(QStringLiteral("mnuOptions"))->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i]->text() == caption) {
                return items[i];
            }
            if (items[i]->menu() != nullptr) {
                items << items[i]->menu()->actions();
            }
        }
        return nullptr;
    }
};

}  // namespace noctiva::testing

// A command as a column of a test's table.
Q_DECLARE_METATYPE(noctiva::app::Command)
