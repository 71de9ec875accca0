#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// Starts another program without a shell and without waiting for it.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // False when the program could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
  // Whether a program of that name is on the search path. A program that another
  // one runs (a terminal's command) is checked so, since its start is not seen.
  virtual bool isInstalled(const QString& program) = 0;
};

class QtProgramStarter final : public ProgramStarter {
 public:
  bool startDetached(const QString& program, const QStringList& arguments) override;
  bool isInstalled(const QString& program) override;
};

}  // namespace forms
