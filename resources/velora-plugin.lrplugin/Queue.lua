--[[
Queue.lua: commands are carried out one at a time, in the order they arrived.

A held key sends a command URL many times a second. Each one is queued here and a single worker
task drains the queue; a handler that waits (for write access, for a shell command) keeps the
others waiting behind it, so two changes never run at once and never overtake each other.
Lightroom runs plug-in code as cooperative tasks on one thread, so the `running` flag cannot race.

A handler may wait seconds for write access while the key keeps repeating, so moves must not pile
up behind it: a slider would go on moving after the key is let go. A move (developSetting,
maskSlider) that arrives behind a waiting move of the same setting, direction and change is merged
into it, amounts summed, so the presses arrive whole as one change. A move that finds `limit`
commands waiting is dropped, with a log line. Other commands (presets, tools, Denoise) are never
merged and never dropped. Nothing expires by age: the sum of the presses must arrive.

Whatever goes wrong, `running` must not stay set once the worker has stopped: every later command
would wait behind a worker that no longer exists until Lightroom restarts. Each command runs
protected, and so does the worker's own bookkeeping around it; an error there stops only the
current round, and a new worker takes the commands still waiting.
]]

local Sdk = require("Sdk")
local Url = require("Url")
local Commands = require("Commands")
local DevelopSettings = require("DevelopSettings")

local Queue = {}

-- The most commands a move still joins; with merging, a held key takes a single place.
Queue.limit = 32

local moves = { developSetting = true, maskSlider = true }

local pending, first, last = {}, 1, 0
local running = false
local stats = { handled = 0, failed = 0, merged = 0, dropped = 0, last = nil }

local function take()
	local command = pending[first]
	pending[first] = nil
	first = first + 1
	return command
end

local function describe(value)
	local ok, text = pcall(tostring, value)
	return ok and text or "an error that cannot be shown"
end

-- Logs without ever raising: the log itself may be what failed.
local function warn(message)
	pcall(Sdk.warn, message)
end

local function runPending()
	while first <= last do
		local command = take()
		local ok, failure = Sdk.pcall(Commands.run, command)
		stats.handled = stats.handled + 1
		stats.last = command.path
		if not ok then
			stats.failed = stats.failed + 1
			Sdk.warn("command " .. Url.quote(command.path) .. " failed: " .. describe(failure))
		end
	end
end

local startWorker

local function drain()
	local before = first
	local ok, failure = Sdk.pcall(runPending)
	running = false
	if not ok then
		warn("command queue: " .. describe(failure) .. "; " .. (last - first + 1) .. " commands wait")
		-- A new worker only when this one got through a command, so a fault that strikes before
		-- any command never spins; the next command to arrive tries again.
		if first > before and first <= last then
			startWorker()
		end
	end
end

startWorker = function()
	running = true
	local ok, started = pcall(Sdk.startTask, "Velora commands", drain)
	if not (ok and started) then
		running = false
		warn("cannot start a task; " .. (last - first + 1) .. " commands wait")
	end
end

-- True when the move was merged into the last waiting command or dropped; false to queue it.
local function mergeOrDrop(command)
	local request = DevelopSettings.parse(command.items)
	command.request = request
	local tail = last >= first and pending[last] or nil
	local sameKind = request and tail and tail.request and tail.path == command.path
	if sameKind and DevelopSettings.merge(tail.request, request) then
		stats.merged = stats.merged + 1
		return true
	end
	if last - first + 1 >= Queue.limit then
		stats.dropped = stats.dropped + 1
		local what = request and request.title or "with bad items"
		warn("command queue full (" .. Queue.limit .. " waiting): " .. command.path .. " " .. what .. " dropped")
		return true
	end
	return false
end

function Queue.submit(command)
	if moves[command.path] and mergeOrDrop(command) then
		return
	end
	last = last + 1
	pending[last] = command
	if not running then
		startWorker()
	end
end

-- { handled, failed, merged, dropped, pending, last } for the status dialog.
function Queue.stats()
	return {
		handled = stats.handled,
		failed = stats.failed,
		merged = stats.merged,
		dropped = stats.dropped,
		pending = last - first + 1,
		last = stats.last,
	}
end

return Queue
