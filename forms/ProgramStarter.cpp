#include "ProgramStarter.h"

#include <QProcess>

namespace forms {

bool QtProgramStarter::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace forms
