# tests of program/
