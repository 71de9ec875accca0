/*
 * Starts programs detached through QProcess; a program counts as installed when QStandardPaths
 * finds an executable of that name.
 */
#include "ProgramStarter.h"

#include <QProcess>
#include <QStandardPaths>

namespace forms {

bool QtProgramStarter::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool QtProgramStarter::isInstalled(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

}  // namespace forms
