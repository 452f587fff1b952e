-- Info.lua: loads in Lightroom's restricted environment and declares what Velora relies on.

local t = require("harness")

-- Only what Lightroom offers Info.lua; any other global read is an error.
local function restrictedEnvironment()
	local allowed = {
		string = string,
		LOC = function(text)
			return (string.gsub(text, "^%$%$%$/[^=]*=", ""))
		end,
		MAC_ENV = true,
		WIN_ENV = false,
		_VERSION = _VERSION,
	}
	return setmetatable(allowed, {
		__index = function(_, name)
			error("Info.lua reads the global " .. tostring(name), 2)
		end,
		__newindex = function(_, name)
			error("Info.lua sets the global " .. tostring(name), 2)
		end,
	})
end

local function loadInfo()
	local path = t.pluginDir .. "/Info.lua"
	local chunk = assert(loadfile(path))
	setfenv(chunk, restrictedEnvironment())
	return chunk(), t.readFile(path)
end

t.test("Info.lua runs in a restricted environment and names the URL handler", function()
	local info = loadInfo()
	t.eq(info.LrToolkitIdentifier, "com.plugin.velora")
	t.eq(type(info.LrPluginName), "string")
	t.eq(type(info.LrSdkVersion), "number")
	t.truthy(info.LrSdkMinimumVersion <= info.LrSdkVersion)
	t.eq(info.URLHandler, "URLHandler.lua")
	local handlerFile = assert(loadfile(t.pluginDir .. "/" .. info.URLHandler))
	t.truthy(handlerFile)
	for _, item in ipairs(info.LrExportMenuItems) do
		t.truthy(loadfile(t.pluginDir .. "/" .. item.file), item.file)
	end
end)

--[[
The installer takes the first match of
VERSION\s*=\s*\{\s*major\s*=\s*(\d+),\s*minor\s*=\s*(\d+)(?:,\s*revision\s*=\s*(\d+))?\s*(?:,)?\s*\}
in the file's text; this is the same expression in Lua patterns.
]]
local function installerVersion(text)
	local start = string.find(text, "VERSION%s*=%s*{")
	while start do
		local head = "^VERSION%s*=%s*{%s*major%s*=%s*(%d+),%s*minor%s*=%s*(%d+)"
		local major, minor, revision = string.match(text, head .. ",%s*revision%s*=%s*(%d+)%s*,?%s*}", start)
		if major then
			return major .. "." .. minor .. "." .. revision
		end
		major, minor = string.match(text, head .. "%s*,?%s*}", start)
		if major then
			return major .. "." .. minor
		end
		start = string.find(text, "VERSION%s*=%s*{", start + 1)
	end
	return nil
end

t.test("the installer reads the declared version from Info.lua's text", function()
	local info, text = loadInfo()
	local version = info.VERSION
	t.eq(installerVersion(text), version.major .. "." .. version.minor .. "." .. version.revision)
	-- The reading itself, on the forms the installer accepts and refuses.
	t.eq(installerVersion("VERSION = {major=2, minor=0,}"), "2.0")
	t.eq(installerVersion("VERSION = { major = 2, minor = 0, revision = 4 }"), "2.0.4")
	t.eq(installerVersion("VERSION = { major = 2 , minor = 0 }"), nil)
end)
