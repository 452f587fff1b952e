-- luacheck settings for the Lightroom plug-in and its tests.
std = "lua51"
max_line_length = 120

-- Lightroom gives plug-in code these globals besides Lua's own.
files["resources/velora-plugin.lrplugin"] = {
	read_globals = { "import", "_PLUGIN", "LOC", "MAC_ENV", "WIN_ENV" },
}

-- The tests install the fake Lightroom's globals themselves.
files["tests/plugin"] = {
	globals = { "import", "_PLUGIN" },
}
