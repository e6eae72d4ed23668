// The window's commands: the keys the README's table gives are the keys of
// the actions.

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "AppTestSupport.h"
#include "app/WindowCommands.h"

using namespace noctiva;

namespace {

// A key as the README writes it: "Ctrl+Shift+Tab", "Alt+←", "PgDn", "Enter".
QString ReadmeKey(QKeyCombination key) {
    // The keypad modifier is dropped, so a keypad key reads the same as that key on the main
    // keyboard.
    Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    Qt::Key k = key.key();
    if (k == Qt::Key_Backtab) {  // Shift+Tab as the keyboard sends it
        k = Qt::Key_Tab;
        mods |= Qt::ShiftModifier;
    }
    // Arrow and page keys get the README's symbols and short names, and both Return and Enter read
    // "Enter"; any other key falls back to Qt's portable text, e.g. F1 as "F1".
    static const QHash<int, QString> names = {
        {Qt::Key_Left, "←"},        {Qt::Key_Right, "→"},       {Qt::Key_Up, "↑"},
        {Qt::Key_Down, "↓"},        {Qt::Key_PageUp, "PgUp"},   {Qt::Key_PageDown, "PgDn"},
        {Qt::Key_Escape, "Escape"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_Delete, "Delete"},
        {Qt::Key_Return, "Enter"},  {Qt::Key_Enter, "Enter"},
    };
    QString text;
    // Modifiers are written in a fixed order, Ctrl, Alt, Shift, whatever order the shortcut was
    // built in.
    for (const auto& [mod, name] :
         {std::pair{Qt::ControlModifier, "Ctrl+"}, std::pair{Qt::AltModifier, "Alt+"},
          std::pair{Qt::ShiftModifier, "Shift+"}}) {
        if (mods & mod) {
            text += QLatin1String(name);
        }
    }
    return text + names.value(k, QKeySequence(k).toString(QKeySequence::PortableText));
}

// An action's keys as the README writes them, each once.
QStringList ReadmeKeys(const QAction* action) {
    QStringList keys;
    // Only the first key of each sequence is read, and keys that read alike, such as Return and
    // keypad Enter, are kept once.
    for (const QKeySequence& sequence : action->shortcuts()) {
        const QString key = ReadmeKey(sequence[0]);
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    return keys;
}

struct KeyRow {
    QStringList keys;
    QString command;
};

// The rows of the table under "## Keys".
QList<KeyRow> ReadmeKeyTable() {
    // The README is read from the source tree, not the build tree; if it cannot be opened, the
    // whole test aborts.
    QFile file(QStringLiteral(NOCTIVA_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("README.md not found");
    }
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## Keys\n"));
    // With no later heading, end is -1, and the negative length makes mid take the rest of the
    // file.
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    QList<KeyRow> rows;
    for (const QString& line : text.mid(start, end - start).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        // A line "| keys | command |" splits into at least four parts; the header row and the row
        // of dashes are skipped.
        if (!line.startsWith(u'|') || cells.size() < 4 || cells[1].trimmed() == "Keys" ||
            cells[1].trimmed().startsWith(u'-')) {
            continue;
        }
        // The keys cell is split on commas with empty parts dropped, and each key is trimmed
        // below.
        KeyRow row{cells[1].split(u',', Qt::SkipEmptyParts), cells[2].trimmed()};
        for (QString& key : row.keys) {
            key = key.trimmed();
        }
        rows << row;
    }
    return rows;
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row of the table is the keys of one or more actions, in the
    // order of the commands; every action with keys has its row.
    void theReadmeTableIsTheActionsKeys() {
        testing::WindowHarness h;
        h.Make(false);
        const QList<QAction*> actions = testing::Area<app::WindowCommands>(h.form).all();
        const QList<KeyRow> rows = ReadmeKeyTable();
        // At least five rows guards against a changed heading that would leave no rows and let the
        // loop below pass on nothing.
        QVERIFY(rows.size() >= 5);
        QSet<const QAction*> used;
        for (const KeyRow& row : rows) {
            QVERIFY2(!row.command.isEmpty(), qPrintable(row.keys.join(", ")));
            qsizetype at = 0;
            qsizetype lastIndex = -1;
            // Consumes the row's keys left to right. Each step takes the first unused action after
            // the last one matched whose whole key list equals the next keys, so a row's actions
            // must come in the order of all(). For example, the row "Alt+←, Alt+→" matches an
            // action with Alt+← and then a later one with Alt+→, as at goes 0, 1, 2.
            while (at < row.keys.size()) {
                qsizetype found = -1;
                for (qsizetype i = lastIndex + 1; i < actions.size() && found < 0; ++i) {
                    const QStringList keys = ReadmeKeys(actions[i]);
                    if (!keys.isEmpty() && !used.contains(actions[i]) &&
                        row.keys.mid(at, keys.size()) == keys) {
                        found = i;
                    }
                }
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("no action has the keys from \"%1\" "
                                                               "on in the row \"%2\"")
                                                    .arg(row.keys[at], row.keys.join(", "))));
                // Marking the action used keeps a second row from matching it again.
                used.insert(actions[found]);
                at += ReadmeKeys(actions[found]).size();
                lastIndex = found;
            }
        }
        // The reverse check: every action that has keys must have been matched by some row.
        for (const QAction* action : actions) {
            QVERIFY2(ReadmeKeys(action).isEmpty() || used.contains(action),
                     qPrintable(QStringLiteral("%1 (%2) is not in the README's table")
                                    .arg(action->text(), ReadmeKeys(action).join(", "))));
        }
    }
};

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
