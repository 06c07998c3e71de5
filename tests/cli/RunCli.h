#pragma once

// arealyx-cli run as a process, as a user's shell runs it.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct Run {
    int exitCode = -1; // -1 when it did not exit normally
    QByteArray out;
    QByteArray err;
};

inline Run RunCli(const QStringList& arguments, const QString& workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(AREALYX_CLI), arguments);
    if (!process.waitForFinished(120000)) qFatal("arealyx-cli did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
