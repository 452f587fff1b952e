--[[
How the plug-in's reading of a command URL grows with the URL's length.

  lua5.1 bench/plugin_url_bench.lua [n]

For each kind of long input (slashes, blanks, percent-escapes, a long amount) it reads URLs of
n and 2n bytes (n = 3900 by default, so 2n stays under the 8 KiB limit) the way the URL handler
does on Lightroom's main thread: Url.parseCommand, then for a slider move the reading of its
items. It prints the time per URL for both lengths and their ratio: about 2 when reading is
linear in the length, about 4 when it is quadratic. Timing only; not part of the test run.
]]

local benchDir = string.match(arg[0], "^(.*)/[^/]*$") or "."
package.path = benchDir .. "/../resources/velora-plugin.lrplugin/?.lua;" .. package.path

local Url = require("Url")
local DevelopSettings = require("DevelopSettings")

local n = tonumber(arg[1]) or 3900
assert(2 * n + 100 <= Url.maxLength, "2n must stay under the URL length limit")

local base = "lightroom://com.plugin.velora/"

-- Each kind builds a URL that parses, holding `count` bytes of its filler where a backtracking
-- pattern would suffer most: runs of slashes or blanks followed by something else.
local kinds = {
	{ name = "slashes", build = function(count)
		return base .. "transform" .. string.rep("/", count) .. "x?uprightAuto"
	end },
	{ name = "blanks", build = function(count)
		return base .. "developPresets?F=a" .. string.rep(" ", count) .. "b"
	end },
	{ name = "percent-escapes", build = function(count)
		return base .. "developPresets?F=" .. string.rep("%41", count / 3)
	end },
	{ name = "amount digits", build = function(count)
		return base .. "developSetting?name=Exposure&amount=" .. string.rep("0", count) .. "x&direction=forward"
	end },
}

local moves = { developSetting = true, maskSlider = true }

local function handle(url)
	local command = assert(Url.parseCommand(url))
	if moves[command.path] then
		DevelopSettings.parse(command.items)
	end
end

-- Seconds per URL: the median of 7 rounds, each long enough for the clock to resolve.
local function timePerUrl(url)
	local rounds = {}
	for round = 1, 7 do
		local repeats, started = 0, os.clock()
		repeat
			handle(url)
			repeats = repeats + 1
		until os.clock() - started >= 0.05
		rounds[round] = (os.clock() - started) / repeats
	end
	table.sort(rounds)
	return rounds[4]
end

io.write(string.format("%-16s %12s %12s %7s\n", "input", n .. " B (us)", 2 * n .. " B (us)", "ratio"))
for _, kind in ipairs(kinds) do
	local short, long = timePerUrl(kind.build(n)), timePerUrl(kind.build(2 * n))
	io.write(string.format("%-16s %12.1f %12.1f %7.2f\n", kind.name, short * 1e6, long * 1e6, long / short))
end
