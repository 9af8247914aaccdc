#pragma once

// The installed families that stand in for requested ones, remembered between runs beside a
// digest of everything that decides them.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <fontconfig/fontconfig.h>

// Which installed family fontconfig draws a requested one with: the family itself when a font
// carries it, else the first installed one among fontconfig's substitutes for it ("Arial" gives
// "Liberation Sans" where that is installed). Working that out walks fontconfig's whole rule set
// (about a million instructions a family), so the answers are kept in a file and taken from
// there while nothing that decides them has changed: fontconfig's version, the languages it
// substitutes for, every configuration file it read (its path, times, size and inode: a file it
// reads now and did not read before, such as a user's own, changes the list), and every family
// an installed font carries. A digest of all that and of the answers is kept with them; answers
// whose digest differs from this run's, or a file that cannot be read or parsed, are looked up
// again and written anew. What cannot be written is looked up again at the next run.
class FontStandIns
{
public:
    // Asks `config` (nullptr: fontconfig's current configuration) and remembers in the file
    // `store` (empty: nothing is remembered).
    FontStandIns(FcConfig *config, QString store);

    QString Family(const QString &requested);

    // How often fontconfig's rules were walked: what the remembered answers save.
    int LookUps() const { return lookUps_; }

private:
    void Load();
    QString LookUp(const QString &requested);
    void Save();

    FcConfig *config_;
    QString storePath_;
    bool loaded_ = false;
    // The digest of what decides the answers in this run.
    QByteArray decisive_;
    QHash<QString, QString> answers_;
    // Case-folded, made at the first look-up.
    QSet<QString> installed_;
    int lookUps_ = 0;
};

// The file a program's stand-ins are remembered in: `ladder/fonts-<program>.txt` in the user's
// cache folder (`$XDG_CACHE_HOME`, `~/.cache` by default), one a program since fontconfig's
// rules may test the program's name; empty where there is no such folder.
QString FontStandInStore(const QString &program);
