"""One headless LibreOffice Calc for a whole test program, driven through its
Python bridge. It listens on a pipe of its own and keeps its settings in a
throw-away profile, so that programs running side by side never meet, and it
goes away with all its processes however the program ends."""

import atexit
import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler

START_SECONDS = 120  # a loaded machine may take long to bring the office up
STOP_SECONDS = 20

# com.sun.star.document.MacroExecMode
NEVER_EXECUTE, ALWAYS_EXECUTE_NO_WARN = 0, 4


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def number_format(doc, cell):
    """The cell's number format code as the application shows it."""
    return doc.NumberFormats.getByKey(cell.NumberFormat).FormatString


def formula(cell):
    """The cell's formula with commas between arguments, whatever the locale."""
    return cell.Formula.replace(";", ",")


class Questions(unohelper.Base, XInteractionHandler):
    """Notes every question the application asks while loading and answers
    none, so that nothing waits for a user and nothing gets repaired."""

    def __init__(self, asked):
        self.asked = asked

    def handle(self, request):
        self.asked.append(request.getRequest())


class Office:
    """locale: "en_US.UTF-8" and the like, where the shown numbers must not
    depend on the machine's locale; None keeps the machine's."""

    def __init__(self, locale=None):
        self.process = self.desktop = None
        self.profile = tempfile.mkdtemp(prefix="zhilmer-lo-")
        self.copies = 0
        atexit.register(self.close)
        if signal.getsignal(signal.SIGTERM) is signal.SIG_DFL:
            signal.signal(signal.SIGTERM, _exit_on_signal)
        env = dict(os.environ)
        if locale:
            env.update(LANG=locale, LC_ALL=locale)
        pipe = "zhilmer_lo_%d_%s" % (os.getpid(), os.path.basename(self.profile))
        try:
            # A session of its own: the launcher and soffice.bin form one
            # process group, which close() ends as a whole.
            self.process = subprocess.Popen(
                ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
                 "--nodefault", "--nolockcheck",
                 "-env:UserInstallation=" + uno.systemPathToFileUrl(
                     os.path.join(self.profile, "user")),
                 "--accept=pipe,name=%s;urp;" % pipe],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)
            context = self._connect(pipe)
            self.desktop = context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
            self.dispatcher = context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.DispatchHelper", context)
        except BaseException:
            self.close()
            raise

    def _connect(self, pipe):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                status = self.process.poll()
                if status is not None:
                    raise RuntimeError("LibreOffice ended with status %d at its start" % status)
                if time.monotonic() > deadline:
                    raise RuntimeError("LibreOffice did not answer within %d s" % START_SECONDS)
                time.sleep(0.2)

    def open(self, path, macros=False, asked=None):
        """Loads a workbook hidden. macros: its macros may run without a
        warning; asked: a list that receives the questions the application
        asked while loading (none is answered)."""
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
            (prop("Hidden", True),
             prop("MacroExecutionMode", ALWAYS_EXECUTE_NO_WARN if macros else NEVER_EXECUTE),
             prop("InteractionHandler", Questions([] if asked is None else asked))))
        if doc is None:
            raise RuntimeError("LibreOffice did not open " + path)
        return doc

    def open_copy(self, path, **kw):
        """Loads a fresh copy of a workbook, which a test may change freely."""
        self.copies += 1
        name, ext = os.path.splitext(os.path.basename(path))
        copy = os.path.join(self.profile, "%s-%d%s" % (name, self.copies, ext))
        shutil.copyfile(path, copy)
        return self.open(copy, **kw)

    @contextlib.contextmanager
    def document(self, path, **kw):
        """open() for a with block: the document is closed at its end."""
        doc = self.open(path, **kw)
        try:
            yield doc
        finally:
            doc.close(True)

    def enter(self, doc, cell, text):
        """Types text into a cell as a user does, through the cell's format."""
        doc.CurrentController.select(cell)
        self.dispatcher.executeDispatch(doc.CurrentController.Frame, ".uno:EnterString", "", 0,
                                        (prop("StringName", text),))

    def close(self):
        """Ends the office and removes its profile; safe to call again."""
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
            self.desktop = None
        if self.process is not None:
            try:
                self.process.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                pass
            try:  # whatever of the group is still there
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            self.process.wait()
            self.process = None
        shutil.rmtree(self.profile, ignore_errors=True)


def _exit_on_signal(signum, frame):
    # Stopped from outside: stop as on Ctrl+C (unittest lets that through to
    # end the run), and the office is closed on the way out.
    raise KeyboardInterrupt("signal %d" % signum)
