# tests of pc/
