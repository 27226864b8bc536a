"""The private X server of the Windows window tests: the end-to-end tests'
XServer (tests/e2e/session.py), under the name these scripts import."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from session import XServer  # noqa: E402,F401  pylint: disable=unused-import
